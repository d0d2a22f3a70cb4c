import type { SelectOption } from './SelectControl';

function minutesLabel(minutes: number): string {
  return `${minutes} 分鐘`;
}

const off: SelectOption = { value: 0, label: '關閉' };

export const sleepDelayOptions: SelectOption[] = [1, 3, 5, 10].map((value) => ({ value, label: minutesLabel(value) }));

export const idleAfterOptions: SelectOption[] = [
  off,
  ...[1, 3, 5, 10, 20].map((value) => ({ value, label: minutesLabel(value) })),
];

export const randomEveryOptions: SelectOption[] = [
  off,
  ...[2, 5, 10, 15, 30].map((value) => ({ value, label: `約 ${minutesLabel(value)}` })),
];

import { idleAfterChoices, offMinutes, randomEveryChoices, sleepDelayChoices } from '../settings/minuteChoices';
import type { SelectOption } from './SelectControl';

function minutesLabel(minutes: number): string {
  return `${minutes} 分鐘`;
}

const off: SelectOption = { value: offMinutes, label: '關閉' };

export const sleepDelayOptions: SelectOption[] = sleepDelayChoices.map((value) => ({
  value,
  label: minutesLabel(value),
}));

export const idleAfterOptions: SelectOption[] = [
  off,
  ...idleAfterChoices.map((value) => ({ value, label: minutesLabel(value) })),
];

export const randomEveryOptions: SelectOption[] = [
  off,
  ...randomEveryChoices.map((value) => ({ value, label: `約 ${minutesLabel(value)}` })),
];

import { sleepDelayChoices } from '../settings/effectiveSettings';
import { idleChoices, randomChoices } from '../settings/sanitizeTrigger';
import type { SelectOption } from './SelectControl';

function minutesLabel(minutes: number): string {
  return `${minutes} 分鐘`;
}

const off: SelectOption = { value: 0, label: '關閉' };

export const sleepDelayOptions: SelectOption[] = sleepDelayChoices.map((value) => ({ value, label: minutesLabel(value) }));

export const idleAfterOptions: SelectOption[] = [
  off,
  ...idleChoices.map((value) => ({ value, label: minutesLabel(value) })),
];

export const randomEveryOptions: SelectOption[] = [
  off,
  ...randomChoices.map((value) => ({ value, label: `約 ${minutesLabel(value)}` })),
];

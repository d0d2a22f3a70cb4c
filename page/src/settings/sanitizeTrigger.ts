import { isRecord } from '../model/isRecord';
import type { ActionTrigger } from '../model/playerSettings';
import { idleAfterChoices, offMinutes, randomEveryChoices } from './minuteChoices';

export const defaultTrigger: ActionTrigger = Object.freeze({
  onClick: false,
  idleAfterMinutes: offMinutes,
  randomEveryMinutes: offMinutes,
});

function choiceOrOff(value: unknown, choices: readonly number[]): number {
  return typeof value === 'number' && choices.includes(value) ? value : offMinutes;
}

// Stored entries are kept exactly as written; every reader sees them through this,
// so a value outside the offered choices, of the wrong type or missing reads as off.
export function sanitizeTrigger(stored: unknown): ActionTrigger {
  if (!isRecord(stored)) return { ...defaultTrigger };
  return {
    onClick: stored.onClick === true,
    idleAfterMinutes: choiceOrOff(stored.idleAfterMinutes, idleAfterChoices),
    randomEveryMinutes: choiceOrOff(stored.randomEveryMinutes, randomEveryChoices),
  };
}

import { isRecord } from '../model/isRecord';
import type { ActionTrigger } from '../model/playerSettings';

export const defaultTrigger: ActionTrigger = Object.freeze({
  onClick: false,
  idleAfterMinutes: 0,
  randomEveryMinutes: 0,
});

export const idleChoices: readonly number[] = [1, 3, 5, 10, 20];
export const randomChoices: readonly number[] = [2, 5, 10, 15, 30];

function choiceOrOff(value: unknown, choices: readonly number[]): number {
  return typeof value === 'number' && choices.includes(value) ? value : 0;
}

// Stored entries are kept exactly as written; every reader sees them through this,
// so a value outside the offered choices, of the wrong type or missing reads as off.
export function sanitizeTrigger(stored: unknown): ActionTrigger {
  if (!isRecord(stored)) return { ...defaultTrigger };
  return {
    onClick: stored.onClick === true,
    idleAfterMinutes: choiceOrOff(stored.idleAfterMinutes, idleChoices),
    randomEveryMinutes: choiceOrOff(stored.randomEveryMinutes, randomChoices),
  };
}

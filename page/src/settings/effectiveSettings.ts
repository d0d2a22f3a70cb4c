import type { PlayerSettings } from '../model/playerSettings';
import { sleepDelayChoices } from './minuteChoices';
import { defaultPetSizePercent, petSizeChoices } from './petSizeChoices';

// What the pet does with the stored record. Stored members keep whatever a damaged or
// hand-edited file put there; the walk, the sleep check and the panel all read them
// through this, so the panel never shows a value the pet does not act on.
export interface EffectiveSettings {
  wander: boolean;
  wanderSpeedPercent: number;
  sleeping: boolean;
  sleepAfterMinutes: number;
  useWalking: boolean;
  useDragging: boolean;
  allWorkspaces: boolean;
  statusIcon: boolean;
  petSizePercent: number;
}

const defaultSleepAfterMinutes = 1;
export const slowestSpeedPercent = 10;
export const fullSpeedPercent = 100;

// A stored speed that is no number, or 0, walks at the slowest speed; any other is
// bounded to what the slider offers.
export function wanderSpeedOf(stored: unknown): number {
  const read = Number(stored);
  if (Number.isNaN(read) || read === 0) return slowestSpeedPercent;
  return Math.min(fullSpeedPercent, Math.max(slowestSpeedPercent, read));
}

// Only a delay the dropdown offers is kept, matched exactly as the dropdown matches it.
export function sleepDelayOf(stored: unknown): number {
  return typeof stored === 'number' && sleepDelayChoices.includes(stored) ? stored : defaultSleepAfterMinutes;
}

// Only a size the dropdown offers is kept, matched exactly as the dropdown matches it.
export function petSizeOf(stored: unknown): number {
  return typeof stored === 'number' && petSizeChoices.includes(stored) ? stored : defaultPetSizePercent;
}

// A switch is on only when it holds true: the text "true" or the number 1 are off.
function switchOf(stored: unknown): boolean {
  return stored === true;
}

export function effectiveSettings(settings: PlayerSettings): EffectiveSettings {
  return {
    wander: switchOf(settings.wander),
    wanderSpeedPercent: wanderSpeedOf(settings.wanderSpeedPercent),
    sleeping: switchOf(settings.sleeping),
    sleepAfterMinutes: sleepDelayOf(settings.sleepAfterMinutes),
    useWalking: switchOf(settings.useWalking),
    useDragging: switchOf(settings.useDragging),
    allWorkspaces: switchOf(settings.allWorkspaces),
    statusIcon: switchOf(settings.statusIcon),
    petSizePercent: petSizeOf(settings.petSizePercent),
  };
}

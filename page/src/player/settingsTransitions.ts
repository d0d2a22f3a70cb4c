import { isRecord } from '../model/isRecord';
import type { ActionTrigger, PlayerSettings } from '../model/playerSettings';
import { defaultTrigger } from '../settings/sanitizeTrigger';
import { sleepCheckRuns } from './activityTransitions';
import type { Transition } from './transition';
import { storedTriggerOf } from './triggerTick';
import type { PlayerState } from './types';

// A switch that takes sleep away wakes a sleeping pet in the same step.
export function settingsReplaced(state: PlayerState, settings: PlayerSettings): Transition {
  if (sleepCheckRuns(settings, state.currentPack)) return { state: { settings } };
  return { state: { settings, isSleeping: false } };
}

// The entry's other members stay exactly as stored, unsanitised.
export function withTrigger(settings: PlayerSettings, id: string, partial: Partial<ActionTrigger>): PlayerSettings {
  const stored = storedTriggerOf(settings.actionTriggers, id);
  const base = isRecord(stored) ? stored : defaultTrigger;
  return { ...settings, actionTriggers: { ...settings.actionTriggers, [id]: { ...base, ...partial } } };
}

import { effectiveSettings } from '../settings/effectiveSettings';
import type { PlayerState } from './types';

// What the pet does by itself: set off on walks, fall asleep when left alone long enough,
// and let the automatic triggers arm and fire.
export type Pursuit = 'wander' | 'sleep' | 'triggers';

// For each pursuit, whether the pet is free to follow it now.
export type Activity = Readonly<Record<Pursuit, boolean>>;

interface Restraint {
  applies(state: PlayerState): boolean;
  holdsBack: readonly Pursuit[];
}

const everything: readonly Pursuit[] = ['wander', 'sleep', 'triggers'];

// Every condition that keeps the pet from doing something by itself, with what it keeps it
// from; the walk loop, the sleep check and the trigger tick all ask `activityOf`, so a new
// condition is one more row here. A walk holds back sleep and the triggers but not walking
// on; sleep holds back only walks, since the sleep check writes the flag itself and a
// trigger may wake the pet.
const restraints: readonly Restraint[] = [
  { applies: (s) => !effectiveSettings(s.settings).wander, holdsBack: ['wander'] },
  { applies: (s) => s.currentPack === null, holdsBack: everything },
  { applies: (s) => s.panelOpen, holdsBack: everything },
  { applies: (s) => s.windowHidden, holdsBack: ['wander'] },
  { applies: (s) => s.isDragging, holdsBack: everything },
  { applies: (s) => s.activeAction !== null, holdsBack: everything },
  { applies: (s) => s.isWalking, holdsBack: ['sleep', 'triggers'] },
  { applies: (s) => s.isSleeping, holdsBack: ['wander'] },
];

export function activityOf(state: PlayerState): Activity {
  const free: Record<Pursuit, boolean> = { wander: true, sleep: true, triggers: true };
  for (const restraint of restraints) {
    if (!restraint.applies(state)) continue;
    for (const pursuit of restraint.holdsBack) free[pursuit] = false;
  }
  return free;
}

import type { LoadedCustomAction } from '../model/loadedPack';
import { sanitizeTrigger } from '../settings/sanitizeTrigger';
import { jitteredDelay, pickOne } from './triggerMath';
import type { RandomEntry } from './types';

export interface TriggerTickInput {
  now: number;
  lastActivityAt: number;
  actions: readonly LoadedCustomAction[];
  storedTriggers: Readonly<Record<string, unknown>>;
  idleFired: ReadonlySet<string>;
  randomSchedule: ReadonlyMap<string, RandomEntry>;
  random: () => number;
}

export interface TriggerTickOutcome {
  idleFired: ReadonlySet<string>;
  randomSchedule: ReadonlyMap<string, RandomEntry>;
  // The action to play without counting as activity, if any fired.
  play: string | null;
}

// The stored entry of one action, looked up by its id alone (so "constructor" or
// "toString" find nothing inherited); a trigger map that is no object holds none.
export function storedTriggerOf(storedTriggers: unknown, id: string): unknown {
  if (typeof storedTriggers !== 'object' || storedTriggers === null) return undefined;
  return Object.hasOwn(storedTriggers, id) ? (storedTriggers as Record<string, unknown>)[id] : undefined;
}

// One tick of the automatic triggers over a free pet. Idle-after triggers win over due
// random ones; the random ones passed over are armed again from now instead of waiting.
export function triggerTick(input: TriggerTickInput): TriggerTickOutcome {
  const { now, random } = input;
  const idleFor = now - input.lastActivityAt;
  const schedule = new Map(input.randomSchedule);
  let scheduleChanged = false;
  const idleCandidates: string[] = [];
  const randomCandidates: Array<{ id: string; minutes: number }> = [];
  const arm = (id: string, minutes: number) => {
    schedule.set(id, { minutes, at: now + jitteredDelay(minutes, random) });
    scheduleChanged = true;
  };

  for (const action of input.actions) {
    const trigger = sanitizeTrigger(storedTriggerOf(input.storedTriggers, action.id));
    if (
      trigger.idleAfterMinutes > 0 &&
      !input.idleFired.has(action.id) &&
      idleFor >= trigger.idleAfterMinutes * 60000
    ) {
      idleCandidates.push(action.id);
    }
    if (trigger.randomEveryMinutes <= 0) {
      if (schedule.delete(action.id)) scheduleChanged = true;
      continue;
    }
    const entry = schedule.get(action.id);
    if (!entry || entry.minutes !== trigger.randomEveryMinutes) arm(action.id, trigger.randomEveryMinutes);
    else if (now >= entry.at) randomCandidates.push({ id: action.id, minutes: entry.minutes });
  }

  if (idleCandidates.length > 0) {
    const idleFired = new Set(input.idleFired);
    for (const id of idleCandidates) idleFired.add(id);
    for (const candidate of randomCandidates) arm(candidate.id, candidate.minutes);
    return { idleFired, randomSchedule: schedule, play: pickOne(idleCandidates, random) };
  }
  if (randomCandidates.length > 0) {
    for (const candidate of randomCandidates) arm(candidate.id, candidate.minutes);
    return { idleFired: input.idleFired, randomSchedule: schedule, play: pickOne(randomCandidates, random).id };
  }
  // An unchanged schedule is handed back as it came, so a quiet tick changes no state.
  return { idleFired: input.idleFired, randomSchedule: scheduleChanged ? schedule : input.randomSchedule, play: null };
}

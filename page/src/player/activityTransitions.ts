import type { LoadedPack } from '../model/loadedPack';
import type { PlayerSettings } from '../model/playerSettings';
import { effectiveSettings } from '../settings/effectiveSettings';
import { activityOf } from './activity';
import { noneFired } from './initialState';
import { hasSprite } from './spriteView';
import { combine, type Transition } from './transition';
import { triggerTick } from './triggerTick';
import type { Bookkeeping, PlayerState } from './types';

// What every touch of the pet or the panel does besides its own change: the activity clock
// starts again, the pet wakes, a playing action stops and the idle triggers may fire again.
export function activityReset(now: number): Transition {
  return {
    state: { isSleeping: false, activeAction: null },
    books: { lastActivityAt: now, idleFired: noneFired },
  };
}

// The panel opens or closes, as a touch of the pet.
export function panelTurned(panelOpen: boolean, now: number): Transition {
  return combine(activityReset(now), { state: { panelOpen } });
}

// Null for an id the pack lacks. Each start takes a new token, so a replay restarts its sheet
// and an older end timer knows it was overtaken.
export function actionStarted(state: PlayerState, books: Bookkeeping, id: string): Transition | null {
  const pack = state.currentPack;
  if (!pack || !pack.custom_actions.some((action) => action.id === id)) return null;
  const token = books.tokenCounter + 1;
  return {
    state: { isWalking: false, isSleeping: false, activeAction: { id, token } },
    books: { tokenCounter: token },
  };
}

export function actionEnded(state: PlayerState, token: number): Transition | null {
  return state.activeAction?.token === token ? { state: { activeAction: null } } : null;
}

// Whether the sleep check runs at all; while it does not, the pet is never asleep.
export function sleepCheckRuns(settings: PlayerSettings, pack: LoadedPack | null): boolean {
  return effectiveSettings(settings).sleeping && hasSprite(pack, 'sleeping');
}

export function sleepChecked(state: PlayerState, books: Bookkeeping, now: number): Transition {
  const sleepAfterMs = effectiveSettings(state.settings).sleepAfterMinutes * 60000;
  return { state: { isSleeping: now - books.lastActivityAt >= sleepAfterMs && activityOf(state).sleep } };
}

// Null while the triggers are held back; otherwise their records move on, with the action
// they fire, if any, started in the same step.
export function triggersTicked(
  state: PlayerState,
  books: Bookkeeping,
  now: number,
  random: () => number,
): Transition | null {
  // A free pet always has a pack; the second test tells the compiler so.
  if (!activityOf(state).triggers || state.currentPack === null) return null;
  const outcome = triggerTick({
    now,
    lastActivityAt: books.lastActivityAt,
    actions: state.currentPack.custom_actions,
    storedTriggers: state.settings.actionTriggers,
    idleFired: books.idleFired,
    randomSchedule: books.randomSchedule,
    random,
  });
  const ticked: Transition = { books: { idleFired: outcome.idleFired, randomSchedule: outcome.randomSchedule } };
  const started = outcome.play === null ? null : actionStarted(state, books, outcome.play);
  return started ? combine(ticked, started) : ticked;
}

import type { PlayerSettings } from '../model/playerSettings';
import { sanitizeTrigger } from '../settings/sanitizeTrigger';
import { actionStarted, activityReset } from './activityTransitions';
import { combine, type Transition } from './transition';
import { pickOne } from './triggerMath';
import { storedTriggerOf } from './triggerTick';
import type { Bookkeeping, PagePoint, PlayerState } from './types';

export function stagePressed(point: PagePoint): Transition {
  return { books: { suppressNextClick: false, pressPoint: point } };
}

// The click that completes the drag is swallowed.
export function dragStarted(now: number): Transition {
  return combine({ state: { isDragging: true }, books: { suppressNextClick: true } }, activityReset(now), {
    state: { isWalking: false },
  });
}

export function dragEnded(now: number): Transition {
  return { state: { isDragging: false }, books: { pressPoint: null, lastActivityAt: now } };
}

// A click stops a playing action and plays nothing; otherwise it plays one of the actions
// set to answer a click, picked at random, which counts as no more activity than the click.
export function stageClicked(state: PlayerState, books: Bookkeeping, now: number, random: () => number): Transition {
  if (books.suppressNextClick) return { books: { suppressNextClick: false } };
  const reset = activityReset(now);
  if (state.activeAction !== null) return reset;
  const onClick = (state.currentPack?.custom_actions ?? []).filter((action) =>
    answersClicks(state.settings, action.id),
  );
  if (onClick.length === 0) return reset;
  return combine(reset, actionStarted(state, books, pickOne(onClick, random).id) ?? {});
}

function answersClicks(settings: PlayerSettings, id: string): boolean {
  return sanitizeTrigger(storedTriggerOf(settings.actionTriggers, id)).onClick;
}

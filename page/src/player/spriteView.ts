import type { LoadedCustomAction, LoadedPack, SpriteState } from '../model/loadedPack';
import type { PlayerSettings } from '../model/playerSettings';
import { effectiveSettings } from '../settings/effectiveSettings';
import type { PlayerState } from './types';

export type Playback = 'loop' | 'once';

// Everything the sprite box shows, worked out from the controller's state alone.
export interface SpriteView {
  shownState: SpriteState;
  shownAction: LoadedCustomAction | null;
  // Base64 PNG text of the sheet, or null when nothing is loaded.
  image: string | null;
  durationMs: number;
  playback: Playback;
  mirrored: boolean;
  // The softer, darker shadow of the sleeping sheet.
  sleepingShadow: boolean;
  animationKey: string;
  className: string;
}

const fallbackDurationMs = 3000;

export function hasSprite(pack: LoadedPack | null, state: SpriteState): boolean {
  const sprite = pack?.[state];
  return typeof sprite === 'string' && sprite.length > 0;
}

export function shownStateOf(
  state: Pick<PlayerState, 'currentPack' | 'isDragging' | 'isWalking' | 'isSleeping'>,
  settings: PlayerSettings,
): SpriteState {
  const pack = state.currentPack;
  const on = effectiveSettings(settings);
  if (state.isDragging) return on.useDragging && hasSprite(pack, 'dragging') ? 'dragging' : 'idle';
  if (state.isWalking) return on.useWalking && hasSprite(pack, 'walking') ? 'walking' : 'idle';
  if (state.isSleeping && on.sleeping && hasSprite(pack, 'sleeping')) return 'sleeping';
  return 'idle';
}

function firstPresent(...values: Array<string | null | undefined>): string | null {
  return values.find((value): value is string => typeof value === 'string' && value.length > 0) ?? null;
}

function durationOf(pack: LoadedPack | null, action: LoadedCustomAction | null, state: SpriteState): number {
  const candidates = [action?.duration_ms, pack?.durations_ms?.[state], pack?.durations_ms?.idle];
  return candidates.find((value): value is number => typeof value === 'number') ?? fallbackDurationMs;
}

export function spriteViewOf(state: PlayerState): SpriteView {
  const pack = state.currentPack;
  const shownState = shownStateOf(state, state.settings);
  const shownAction =
    state.activeAction && pack
      ? (pack.custom_actions.find((action) => action.id === state.activeAction?.id) ?? null)
      : null;
  const playback: Playback = shownAction && shownAction.playback !== 'loop' ? 'once' : 'loop';
  const sleepingShadow = shownState === 'sleeping' && !shownAction;
  let className = `sprite sprite-${shownState}`;
  if (shownAction)
    className = playback === 'once' ? 'sprite sprite-custom-action sprite-once' : 'sprite sprite-custom-action';
  return {
    shownState,
    shownAction,
    image: firstPresent(shownAction?.sprite, pack?.[shownState], pack?.idle),
    durationMs: durationOf(pack, shownAction, shownState),
    playback,
    mirrored: shownState === 'walking' && state.facingLeft,
    sleepingShadow,
    animationKey: state.activeAction ? `action-${state.activeAction.token}` : shownState,
    className,
  };
}

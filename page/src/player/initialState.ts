import type { PlayerSettings } from '../model/playerSettings';
import type { PlayerState } from './types';

// The one empty set of fired idle actions: an update that puts it back changes nothing.
export const noneFired: ReadonlySet<string> = new Set();

// The player as it starts: at rest, with no pack yet and the stored settings.
export function initialPlayerState(settings: PlayerSettings, panelOpen: boolean, now: number): PlayerState {
  return {
    settings,
    panelOpen,
    currentPack: null,
    isWalking: false,
    windowHidden: false,
    facingLeft: false,
    isDragging: false,
    isSleeping: false,
    activeAction: null,
    errorText: '',
    saveProblem: '',
    autostart: null,
    lastActivityAt: now,
    tokenCounter: 0,
    idleFired: noneFired,
    randomSchedule: new Map(),
    pressPoint: null,
    suppressNextClick: false,
  };
}

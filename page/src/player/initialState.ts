import type { PlayerSettings } from '../model/playerSettings';
import type { Bookkeeping, PlayerState } from './types';

// The one empty set of fired idle actions, so a reset with none fired keeps the same set.
export const noneFired: ReadonlySet<string> = new Set();

// The player as it starts: at rest, with no pack yet and the stored settings.
export function initialPlayerState(settings: PlayerSettings, panelOpen: boolean): PlayerState {
  return {
    settings,
    panelOpen,
    // Without the panel open at start, the last run's pack is on its way.
    restoringPack: !panelOpen,
    currentPack: null,
    isWalking: false,
    windowHidden: false,
    facingLeft: false,
    isDragging: false,
    isSleeping: false,
    activeAction: null,
    errorText: '',
    saveProblem: '',
    packReading: '',
    autostart: null,
    samplePack: null,
  };
}

// The activity clock starts at `now`, with no action played, no trigger armed and no press.
export function initialBookkeeping(now: number): Bookkeeping {
  return {
    lastActivityAt: now,
    tokenCounter: 0,
    idleFired: noneFired,
    randomSchedule: new Map(),
    pressPoint: null,
    suppressNextClick: false,
  };
}

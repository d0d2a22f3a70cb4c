import type { LoadedPack } from '../model/loadedPack';
import type { PlayerSettings } from '../model/playerSettings';

// The player's own state, which the views read.

export interface ActiveAction {
  id: string;
  token: number;
}

export interface PagePoint {
  x: number;
  y: number;
}

export interface RandomEntry {
  minutes: number;
  at: number;
}

export interface PlayerState {
  settings: PlayerSettings;
  panelOpen: boolean;
  // A fullscreen window on the pet's monitor has hidden it.
  windowHidden: boolean;
  currentPack: LoadedPack | null;
  isWalking: boolean;
  facingLeft: boolean;
  isDragging: boolean;
  isSleeping: boolean;
  activeAction: ActiveAction | null;
  errorText: string;
  // Why the last change could not be kept on the disk; empty while it is kept.
  saveProblem: string;
  // The path of a pack whose read has been waiting on its disk for a while; empty otherwise.
  packReading: string;
  // Whether the program starts at login, as last read from the host; null until known.
  autostart: boolean | null;
  // The pack of the last run is being loaded again at start.
  restoringPack: boolean;
  // Where the sample pack that comes with the program lies; null until known and where there is none.
  samplePack: string | null;
}

// What the controller keeps for its own timing and gestures. No view reads it, so a change to
// it alone reaches no subscriber.
export interface Bookkeeping {
  lastActivityAt: number;
  tokenCounter: number;
  idleFired: ReadonlySet<string>;
  randomSchedule: ReadonlyMap<string, RandomEntry>;
  pressPoint: PagePoint | null;
  suppressNextClick: boolean;
}

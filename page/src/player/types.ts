// Records shared by the player, the settings store and the panel.

export type SpriteState = 'idle' | 'walking' | 'sleeping' | 'dragging';

export interface LoadedCustomAction {
  id: string;
  display_name: string;
  playback: string;
  duration_ms: number;
  sprite: string;
}

export interface LoadedPack {
  package_name: string;
  display_name: string;
  idle: string;
  sleeping: string | null;
  walking: string | null;
  dragging: string | null;
  durations_ms: Record<string, number>;
  custom_actions: LoadedCustomAction[];
}

export interface ActionTrigger {
  onClick: boolean;
  idleAfterMinutes: number;
  randomEveryMinutes: number;
}

// The stored record, kept as written: a damaged or hand-edited file may hold any JSON value
// in any member, and it survives untouched until the user changes it. Readers go through
// `effectiveSettings` (and `sanitizeTrigger` for the triggers) for what the pet does.
export interface PlayerSettings {
  wander: unknown;
  wanderSpeedPercent: unknown;
  sleeping: unknown;
  sleepAfterMinutes: unknown;
  useWalking: unknown;
  useDragging: unknown;
  actionTriggers: Record<string, unknown>;
  [unknownMember: string]: unknown;
}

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
  currentPack: LoadedPack | null;
  isWalking: boolean;
  facingLeft: boolean;
  isDragging: boolean;
  isSleeping: boolean;
  activeAction: ActiveAction | null;
  errorText: string;
  // Whether the program starts at login, as last read from the host; null until known.
  autostart: boolean | null;
  lastActivityAt: number;
  tokenCounter: number;
  idleFired: ReadonlySet<string>;
  randomSchedule: ReadonlyMap<string, RandomEntry>;
  pressPoint: PagePoint | null;
  suppressNextClick: boolean;
}

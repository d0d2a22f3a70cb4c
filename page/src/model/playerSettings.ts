// The user's choices as the settings store keeps them, read by the player and the panel.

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
  allWorkspaces: unknown;
  statusIcon: unknown;
  petSizePercent: unknown;
  actionTriggers: Record<string, unknown>;
  [unknownMember: string]: unknown;
}

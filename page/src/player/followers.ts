import { effectiveSettings } from '../settings/effectiveSettings';
import { showsPlaceholder } from './stage';
import type { PlayerState } from './types';

// The work that hangs on the state, as the controller's parts carry it out.
export interface FollowingWork {
  armActionEnd(): void;
  restartSleepCheck(): void;
  fitWindow(): void;
  readAutostart(): void;
  applyAllWorkspaces(): void;
  applyStatusIcon(): void;
  keepPlace(): void;
}

interface Follower {
  dependsOn(state: PlayerState): readonly unknown[];
  afterShown?: boolean;
  run(state: PlayerState): void;
}

// Each piece of work with the values it depends on: after every change, in this order, each
// runs again when one of its values differs (by Object.is), so a new input is added where the
// work is named. Sizing the window and asking for the autostart entry wait until the page has
// shown.
export function followersOf(work: FollowingWork): readonly Follower[] {
  return [
    { dependsOn: (s) => [s.activeAction, s.currentPack], run: () => work.armActionEnd() },
    {
      dependsOn: (s) => {
        const { sleeping, sleepAfterMinutes } = effectiveSettings(s.settings);
        return [sleeping, sleepAfterMinutes, s.currentPack?.sleeping];
      },
      run: () => work.restartSleepCheck(),
    },
    {
      dependsOn: (s) => [s.panelOpen, s.currentPack, effectiveSettings(s.settings).petSizePercent, showsPlaceholder(s)],
      afterShown: true,
      run: () => work.fitWindow(),
    },
    {
      dependsOn: (s) => [s.panelOpen],
      afterShown: true,
      run: (s) => {
        if (s.panelOpen) work.readAutostart();
      },
    },
    {
      dependsOn: (s) => [effectiveSettings(s.settings).allWorkspaces],
      afterShown: true,
      run: () => work.applyAllWorkspaces(),
    },
    {
      dependsOn: (s) => [effectiveSettings(s.settings).statusIcon],
      afterShown: true,
      run: () => work.applyStatusIcon(),
    },
    {
      dependsOn: (s) => [s.isDragging],
      afterShown: true,
      run: (s) => {
        if (!s.isDragging) work.keepPlace();
      },
    },
  ];
}

export function runFollowers(
  followers: readonly Follower[],
  previous: PlayerState,
  next: PlayerState,
  shown: boolean,
): void {
  for (const follower of followers) {
    if (follower.afterShown && !shown) continue;
    const before = follower.dependsOn(previous);
    const after = follower.dependsOn(next);
    if (before.some((value, index) => !Object.is(value, after[index]))) follower.run(next);
  }
}

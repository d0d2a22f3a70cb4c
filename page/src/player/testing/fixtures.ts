import type { LoadedCustomAction, LoadedPack } from '../../model/loadedPack';
import type { PlayerSettings } from '../../model/playerSettings';
import { defaultSettings, lastPackKey, settingsKey } from '../../settings/settingsStore';
import { MemoryStorage } from '../../settings/testing/memoryStorage';
import { FakeShell } from '../../shell/testing/fakeShell';
import { PlayerController } from '../controller';
import { initialPlayerState } from '../initialState';
import type { PlayerState } from '../types';

// Sprite texts only need to be told apart here; the browser tests use real sheets.
export function action(id: string, overrides: Partial<LoadedCustomAction> = {}): LoadedCustomAction {
  return { id, display_name: id, playback: 'one-shot', duration_ms: 2000, sprite: `sprite-of-${id}`, ...overrides };
}

export function pack(overrides: Partial<LoadedPack> = {}): LoadedPack {
  return {
    package_name: 'test',
    display_name: 'Test',
    idle: 'idle-sheet',
    walking: 'walking-sheet',
    sleeping: 'sleeping-sheet',
    dragging: 'dragging-sheet',
    durations_ms: { idle: 3000, walking: 1200, sleeping: 4000, dragging: 800 },
    custom_actions: [],
    ...overrides,
  };
}

// A player at rest with the default settings and no pack; overrides replace whole fields.
export function playerState(overrides: Partial<PlayerState> = {}): PlayerState {
  return { ...initialPlayerState({ ...defaultSettings, actionTriggers: {} }, false), ...overrides };
}

// A queue of the values Math.random would give; once used up it gives 0.
export function randomFrom(...values: number[]): () => number {
  return () => values.shift() ?? 0;
}

export interface Setup {
  settings?: Partial<PlayerSettings> & Record<string, unknown>;
  loaded?: LoadedPack;
  random?: () => number;
  shell?: FakeShell;
  storage?: MemoryStorage;
}

export const packPath = '/packs/test.lumopack.zip';

// A controller with the fake shell and in-memory storage. With `loaded` the pack is stored as
// the last one and comes back when the page shows; call `await settle()` after creating.
export function makeController(setup: Setup = {}) {
  const shell = setup.shell ?? new FakeShell();
  const storage = setup.storage ?? new MemoryStorage();
  if (setup.settings) storage.entries.set(settingsKey, JSON.stringify(setup.settings));
  if (setup.loaded) {
    storage.entries.set(lastPackKey, packPath);
    shell.packs.set(packPath, setup.loaded);
  }
  const controller = new PlayerController({ shell, storage, random: setup.random ?? (() => 0.5) });
  return { controller, shell, storage };
}

// The state the views read and the controller's own bookkeeping as one record, for checks
// that span both.
export function recordOf(controller: PlayerController) {
  return { ...controller.getState(), ...controller.getBookkeeping() };
}

// Lets pending shell answers and the work waiting on them run, without moving the clock.
export async function settle(): Promise<void> {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

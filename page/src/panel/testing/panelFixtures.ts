// Small records for the panel's tests: a player state, a pack with chosen
// sprites and actions, and a PlayerApi stand-in that records every call.
import type { LoadedCustomAction, LoadedPack } from '../../model/loadedPack';
import type { PlayerSettings } from '../../model/playerSettings';
import type { PlayerApi } from '../../player/api';
import { playerState } from '../../player/testing/fixtures';
import type { PlayerState } from '../../player/types';
import { defaultSettings } from '../../settings/settingsStore';

export function testSettings(overrides: Partial<PlayerSettings> = {}): PlayerSettings {
  return { ...defaultSettings, actionTriggers: {}, ...overrides };
}

export function testAction(id: string, display_name = `動作 ${id}`): LoadedCustomAction {
  return { id, display_name, playback: 'one-shot', duration_ms: 1000, sprite: 'iVBORw0KGgo=' };
}

export interface TestPackOptions {
  sleeping?: boolean;
  walking?: boolean;
  dragging?: boolean;
  actions?: LoadedCustomAction[];
}

export function testPack({
  sleeping = true,
  walking = true,
  dragging = true,
  actions = [],
}: TestPackOptions = {}): LoadedPack {
  const sprite = (present: boolean) => (present ? 'iVBORw0KGgo=' : null);
  return {
    package_name: 'forest-fox',
    display_name: '森林狐狸',
    idle: 'iVBORw0KGgo=',
    sleeping: sprite(sleeping),
    walking: sprite(walking),
    dragging: sprite(dragging),
    durations_ms: { idle: 800 },
    custom_actions: actions,
  };
}

export function testState(overrides: Partial<PlayerState> = {}): PlayerState {
  return playerState({ settings: testSettings(), panelOpen: true, ...overrides });
}

export interface PlayerCall {
  name: keyof PlayerApi;
  args: unknown[];
}

export interface RecordingPlayer extends PlayerApi {
  readonly calls: PlayerCall[];
}

// Records what the panel asks for and changes nothing: the tests check the
// requests, the real controller's own tests check what they do.
export function recordingPlayer(state: PlayerState = testState()): RecordingPlayer {
  const calls: PlayerCall[] = [];
  const record = (name: keyof PlayerApi, ...args: unknown[]) => {
    calls.push({ name, args });
  };
  return {
    calls,
    getState: () => state,
    subscribe: () => () => {},
    resetActivity: () => record('resetActivity'),
    playAction: (...args) => record('playAction', ...args),
    updateSettings: (partial) => record('updateSettings', partial),
    updateTrigger: (id, partial) => record('updateTrigger', id, partial),
    importPack: async () => record('importPack'),
    loadSamplePack: async () => record('loadSamplePack'),
    setAutostart: async (enabled) => record('setAutostart', enabled),
    closePanel: () => record('closePanel'),
    exit: async () => record('exit'),
  };
}

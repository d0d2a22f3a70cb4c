import { isRecord } from '../model/isRecord';
import type { PlayerSettings } from '../model/playerSettings';
import { defaultPetSizePercent } from './petSizeChoices';

export const settingsKey = 'lumo-pet-player.settings.v1';
export const lastPackKey = 'lumo-pet-player.last-pack-path';

// The part of the web view's persistent storage the page uses; either call may throw.
export interface KeyValueStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export const defaultSettings: PlayerSettings = Object.freeze({
  wander: true,
  wanderSpeedPercent: 10,
  sleeping: true,
  sleepAfterMinutes: 1,
  useWalking: true,
  useDragging: true,
  allWorkspaces: false,
  statusIcon: true,
  petSizePercent: defaultPetSizePercent,
  actionTriggers: Object.freeze({}),
});

function freshDefaults(): PlayerSettings {
  return { ...defaultSettings, actionTriggers: {} };
}

// Stored members replace their defaults whole, whatever their type, and members the record
// does not know are kept, so that whatever else wrote them finds them again.
export function loadSettings(storage: KeyValueStorage): PlayerSettings {
  try {
    const text = storage.getItem(settingsKey);
    if (!text) return freshDefaults();
    const stored: unknown = JSON.parse(text);
    if (!isRecord(stored)) return freshDefaults();
    return {
      ...defaultSettings,
      ...stored,
      actionTriggers: isRecord(stored.actionTriggers) ? stored.actionTriggers : {},
    };
  } catch {
    return freshDefaults();
  }
}

export function saveSettings(storage: KeyValueStorage, settings: PlayerSettings): void {
  storage.setItem(settingsKey, JSON.stringify(settings));
}

// An empty stored path counts as none.
export function readLastPackPath(storage: KeyValueStorage): string | null {
  try {
    return storage.getItem(lastPackKey) || null;
  } catch {
    return null;
  }
}

export function writeLastPackPath(storage: KeyValueStorage, path: string): void {
  storage.setItem(lastPackKey, path);
}

// The page's own storage. Reaching localStorage can itself throw (a refused origin), so
// every call looks it up anew and lets the caller decide what a failure means.
export const pageStorage: KeyValueStorage = {
  getItem: (key) => window.localStorage.getItem(key),
  setItem: (key, value) => window.localStorage.setItem(key, value),
};

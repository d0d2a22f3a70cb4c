import { describe, expect, it } from 'vitest';
import {
  defaultSettings,
  lastPackKey,
  loadSettings,
  readLastPackPath,
  saveSettings,
  settingsKey,
} from './settingsStore';
import { MemoryStorage } from './testing/memoryStorage';

const defaults = {
  wander: true,
  wanderSpeedPercent: 10,
  sleeping: true,
  sleepAfterMinutes: 1,
  useWalking: true,
  useDragging: true,
  allWorkspaces: false,
  statusIcon: true,
  petSizePercent: 100,
  actionTriggers: {},
};

function loadFrom(text: string | null) {
  return loadSettings(new MemoryStorage(text === null ? {} : { [settingsKey]: text }));
}

describe('loadSettings', () => {
  it('has the documented defaults', () => {
    expect(defaultSettings).toEqual(defaults);
  });

  it.each([
    ['nothing stored', null],
    ['empty text', ''],
    ['text that is not JSON', '{wander:'],
    ['null', 'null'],
    ['a number', '42'],
    ['a text', '"settings"'],
    ['a boolean', 'false'],
    ['an array', '[{"wander":false}]'],
  ])('gives the defaults for %s', (_label, text) => {
    expect(loadFrom(text)).toEqual(defaults);
  });

  it('lays stored members over the defaults', () => {
    expect(loadFrom('{"wander":false}')).toEqual({ ...defaults, wander: false });
  });

  it('keeps members of unexpected types and unknown members as stored', () => {
    const loaded = loadFrom('{"wanderSpeedPercent":"fast","sleeping":null,"theme":{"dark":true}}');
    expect(loaded).toEqual({ ...defaults, wanderSpeedPercent: 'fast', sleeping: null, theme: { dark: true } });
  });

  it.each([
    ['a number', '5'],
    ['null', 'null'],
    ['a text', '"x"'],
    ['a boolean', 'true'],
    ['an array', '[1]'],
  ])('uses an empty trigger map when actionTriggers is %s', (_label, value) => {
    expect(loadFrom(`{"actionTriggers":${value}}`).actionTriggers).toEqual({});
  });

  it('keeps stored trigger entries unsanitised', () => {
    const triggers = { wave: { onClick: 'true', idleAfterMinutes: 7, extra: 1 } };
    expect(loadFrom(JSON.stringify({ actionTriggers: triggers })).actionTriggers).toEqual(triggers);
  });

  it('gives the defaults when reading the storage throws', () => {
    const storage = new MemoryStorage();
    storage.getItem = () => {
      throw new Error('denied');
    };
    expect(loadSettings(storage)).toEqual(defaults);
    expect(readLastPackPath(storage)).toBeNull();
  });

  it('never hands out a shared trigger map', () => {
    const first = loadFrom(null);
    expect(first.actionTriggers).not.toBe(defaultSettings.actionTriggers);
    expect(Object.isFrozen(first.actionTriggers)).toBe(false);
  });
});

describe('saveSettings and the last pack path', () => {
  it('writes the whole record as compact JSON', () => {
    const storage = new MemoryStorage();
    saveSettings(storage, { ...defaults, wander: false, theme: 'x' });
    expect(storage.entries.get(settingsKey)).toBe(
      '{"wander":false,"wanderSpeedPercent":10,"sleeping":true,"sleepAfterMinutes":1,' +
        '"useWalking":true,"useDragging":true,"allWorkspaces":false,"statusIcon":true,' +
        '"petSizePercent":100,"actionTriggers":{},"theme":"x"}',
    );
  });

  it.each([
    [{}, null],
    [{ [lastPackKey]: '' }, null],
    [{ [lastPackKey]: '/home/u/a.lumopack.zip' }, '/home/u/a.lumopack.zip'],
  ])('reads the stored path %j as %j', (initial, expected) => {
    expect(readLastPackPath(new MemoryStorage(initial))).toBe(expected);
  });
});

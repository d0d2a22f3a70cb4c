import { describe, expect, it, vi } from 'vitest';
import { defaultSettings, settingsKey } from '../settings/settingsStore';
import { MemoryStorage } from '../settings/testing/memoryStorage';
import type { PlayerController } from './controller';
import { action, pack } from './testing/fixtures';
import { controllerFixture } from './testing/controllerFixture';

let controller: PlayerController;

const fixture = controllerFixture(2_000_000);

function storedRecord(storage: MemoryStorage) {
  return JSON.parse(storage.getItem(settingsKey) ?? 'null');
}

describe('settings at start', () => {
  it.each([
    ['nothing stored', undefined, {}],
    ['only wander off', '{"wander":false}', { wander: false }],
    ['text that is not JSON', 'not json', {}],
    [
      'a record with an unknown member',
      '{"sleepAfterMinutes":3,"note":"kept"}',
      { sleepAfterMinutes: 3, note: 'kept' },
    ],
  ])('writes the merged record back with %s', (_label, text, expected) => {
    const storage = new MemoryStorage(text === undefined ? {} : { [settingsKey]: text });
    controller = fixture.make({ storage }).controller;
    expect(storedRecord(storage)).toEqual({ ...defaultSettings, actionTriggers: {}, ...expected });
  });

  it('starts and keeps working when the storage refuses every write', () => {
    const storage = new MemoryStorage();
    storage.refuseWrites = 'denied';
    controller = fixture.make({ storage }).controller;
    controller.updateSettings({ wander: false });
    expect(controller.getState().settings.wander).toBe(false);
    storage.refuseWrites = null;
    controller.updateSettings({ sleepAfterMinutes: 5 });
    expect(storedRecord(storage)).toMatchObject({ wander: false, sleepAfterMinutes: 5 });
  });
});

describe('updateSettings and updateTrigger', () => {
  async function withPlayingAction(storage = new MemoryStorage()) {
    const made = await fixture.start({
      storage,
      loaded: pack({ custom_actions: [action('spin', { playback: 'loop' })] }),
    });
    controller = made.controller;
    controller.playAction('spin');
    return made;
  }

  it('resets activity, then replaces and saves the whole record built from the latest one', async () => {
    const { storage } = await withPlayingAction();
    const before = controller.getState().settings;
    await vi.advanceTimersByTimeAsync(100);
    controller.updateSettings({ wander: false });
    controller.updateSettings({ wanderSpeedPercent: 55 });
    const state = controller.getState();
    expect(state.activeAction).toBeNull();
    expect(controller.getBookkeeping().lastActivityAt).toBe(Date.now());
    expect(state.settings).not.toBe(before);
    expect(before.wander).toBe(true);
    expect(state.settings).toMatchObject({ wander: false, wanderSpeedPercent: 55 });
    expect(storedRecord(storage)).toEqual(state.settings);
  });

  it('keeps the other stored members of a trigger exactly as stored', async () => {
    const storage = new MemoryStorage({
      [settingsKey]: JSON.stringify({
        actionTriggers: { spin: { idleAfterMinutes: 7, onClick: 'true', note: 1 }, other: { onClick: true } },
      }),
    });
    await withPlayingAction(storage);
    controller.updateTrigger('spin', { randomEveryMinutes: 5 });
    expect(controller.getState().activeAction).toBeNull();
    expect(storedRecord(storage).actionTriggers).toEqual({
      spin: { idleAfterMinutes: 7, onClick: 'true', note: 1, randomEveryMinutes: 5 },
      other: { onClick: true },
    });
  });

  it.each([
    ['no entry', undefined],
    ['an entry that is not an object', 5],
  ])('starts from the default trigger for %s', async (_label, entry) => {
    const storage = new MemoryStorage({ [settingsKey]: JSON.stringify({ actionTriggers: { spin: entry } }) });
    await withPlayingAction(storage);
    controller.updateTrigger('spin', { onClick: true });
    controller.updateTrigger('spin', { idleAfterMinutes: 3 });
    expect(controller.getState().settings.actionTriggers.spin).toEqual({
      onClick: true,
      idleAfterMinutes: 3,
      randomEveryMinutes: 0,
    });
  });

  it('keys triggers by id alone, so an inherited name starts from the default', async () => {
    await withPlayingAction();
    controller.updateTrigger('constructor', { onClick: true });
    expect(controller.getState().settings.actionTriggers.constructor).toEqual({
      onClick: true,
      idleAfterMinutes: 0,
      randomEveryMinutes: 0,
    });
  });
});

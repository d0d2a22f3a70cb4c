import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { MemoryStorage } from '../settings/testing/memoryStorage';
import type { FakeShell } from '../shell/testing/fakeShell';
import type { PlayerController } from './controller';
import { action, pack } from './testing/fixtures';
import { controllerFixture } from './testing/controllerFixture';
import type { PlayerState } from './types';

let controller: PlayerController;
let shell: FakeShell;
let storage: MemoryStorage;

const fixture = controllerFixture(4_000_000);

beforeEach(async () => {
  const made = await fixture.start({
    loaded: pack({ custom_actions: [action('wave'), action('spin', { playback: 'loop' })] }),
    settings: { wander: false, actionTriggers: { wave: { onClick: true, randomEveryMinutes: 2 } } },
  });
  controller = made.controller;
  shell = made.shell;
  storage = made.storage;
});

// Every state a subscriber is told of while `run` goes on.
async function statesSeenDuring(run: () => unknown): Promise<PlayerState[]> {
  const seen: PlayerState[] = [];
  const unsubscribe = controller.subscribe(() => seen.push(controller.getState()));
  await run();
  unsubscribe();
  return seen;
}

describe('one event, one change', () => {
  it.each([
    ['a right click that stops an action', () => controller.playAction('spin'), () => controller.onStageContextMenu()],
    ['a drag that stops an action', () => controller.playAction('spin'), () => void controller.startDrag()],
    ['a click that plays an on-click action', () => vi.advanceTimersByTimeAsync(10), () => controller.onStageClick()],
    ['a play that takes over from another', () => controller.playAction('spin'), () => controller.playAction('wave')],
    [
      'a settings change that stops an action',
      () => controller.playAction('spin'),
      () => controller.updateSettings({ useWalking: false }),
    ],
    [
      'the sleeping switch turned off while asleep',
      () => vi.advanceTimersByTimeAsync(60_000),
      () => controller.replaceSettings({ ...controller.getState().settings, sleeping: false }),
    ],
    [
      'a pack loaded whose path cannot be kept',
      () => {
        shell.packs.set('/other.zip', pack());
        storage.refuseWrites = 'QuotaExceededError';
      },
      () => controller.loadPack('/other.zip'),
    ],
  ])('%s tells the subscribers once, of the state it ends in', async (_label, before, event) => {
    await before();
    const seen = await statesSeenDuring(event);
    expect(seen).toHaveLength(1);
    expect(seen[0]).toBe(controller.getState());
  });

  it.each([
    ['a press', () => {}, () => controller.pressStage({ x: 10, y: 10 })],
    [
      'a click swallowed after a drag',
      () => controller.startDrag().then(() => controller.endDrag()),
      () => controller.onStageClick(),
    ],
    ['a trigger tick that only arms a trigger', () => {}, () => vi.advanceTimersByTimeAsync(1000)],
  ])('%s changes only the bookkeeping and tells no subscriber', async (_label, before, event) => {
    await before();
    const books = controller.getBookkeeping();
    expect(await statesSeenDuring(event)).toEqual([]);
    expect(controller.getBookkeeping()).not.toBe(books);
  });
});

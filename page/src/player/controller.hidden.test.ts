import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeShell } from '../shell/testing/fakeShell';
import type { PlayerController } from './controller';
import { makeController, pack, settle } from './testing/fixtures';

let controller: PlayerController;
let shell: FakeShell;

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  controller.dispose();
  vi.useRealTimers();
});

// Wandering at full speed with no random part: the first walk starts 500 + 4000 ms after the
// page shows and takes 1500 ms.
async function start() {
  const made = makeController({ loaded: pack(), random: () => 0, settings: { wander: true, wanderSpeedPercent: 100 } });
  controller = made.controller;
  shell = made.shell;
  shell.position = { x: 500, y: 300 };
  controller.pageShown();
  await settle();
}

describe('walks while the window is hidden', () => {
  it('start no walk while hidden and start again once shown', async () => {
    await start();
    controller.setWindowHidden(true);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(shell.callsOf('setPosition')).toEqual([]);
    expect(controller.getState().isWalking).toBe(false);

    controller.setWindowHidden(false);
    await vi.advanceTimersByTimeAsync(500 + 4000 + 250);
    expect(controller.getState().isWalking).toBe(true);
    expect(shell.callsOf('setPosition').length).toBeGreaterThan(0);
  });

  it('stop a walk in progress at its next step, where it stands', async () => {
    await start();
    await vi.advanceTimersByTimeAsync(500 + 4000 + 500);
    expect(controller.getState().isWalking).toBe(true);
    controller.setWindowHidden(true);
    await vi.advanceTimersByTimeAsync(100);
    const stepsWhenHidden = shell.callsOf('setPosition').length;
    await vi.advanceTimersByTimeAsync(20_000);
    expect(controller.getState().isWalking).toBe(false);
    expect(shell.callsOf('setPosition').length).toBe(stepsWhenHidden);
  });

  it('leave the sleep clock running', async () => {
    const made = makeController({ loaded: pack(), settings: { wander: true, sleeping: true, sleepAfterMinutes: 1 } });
    controller = made.controller;
    controller.pageShown();
    await settle();
    controller.setWindowHidden(true);
    await vi.advanceTimersByTimeAsync(61_000);
    expect(controller.getState().isSleeping).toBe(true);
  });
});

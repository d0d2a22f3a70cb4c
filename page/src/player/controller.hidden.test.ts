import { describe, expect, it, vi } from 'vitest';
import type { FakeShell } from '../shell/testing/fakeShell';
import type { PlayerController } from './controller';
import { pack } from './testing/fixtures';
import { controllerFixture } from './testing/controllerFixture';

let controller: PlayerController;
let shell: FakeShell;

const fixture = controllerFixture(0);

// Wandering at full speed with no random part: the first walk starts 500 + 4000 ms after the
// page shows and takes 1500 ms.
async function start() {
  const made = await fixture.start(
    { loaded: pack(), random: () => 0, settings: { wander: true, wanderSpeedPercent: 100 } },
    { x: 500, y: 300 },
  );
  controller = made.controller;
  shell = made.shell;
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
    controller = (
      await fixture.start({ loaded: pack(), settings: { wander: true, sleeping: true, sleepAfterMinutes: 1 } })
    ).controller;
    controller.setWindowHidden(true);
    await vi.advanceTimersByTimeAsync(61_000);
    expect(controller.getState().isSleeping).toBe(true);
  });
});

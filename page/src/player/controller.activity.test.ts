import { describe, expect, it, vi } from 'vitest';
import type { FakeShell } from '../shell/testing/fakeShell';
import type { PlayerController } from './controller';
import { action, pack, recordOf, type Setup } from './testing/fixtures';
import { controllerFixture } from './testing/controllerFixture';

const minute = 60000;
let controller: PlayerController;

const fixture = controllerFixture(1_000_000);

async function started(options: Setup = {}) {
  const made = await fixture.start({ loaded: pack(), ...options, settings: { wander: false, ...options.settings } });
  controller = made.controller;
  return made;
}

describe('sleep', () => {
  it('falls asleep at the first tick at or after the threshold', async () => {
    await started();
    await vi.advanceTimersByTimeAsync(minute - 1);
    expect(controller.getState().isSleeping).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().isSleeping).toBe(true);
  });

  it.each([
    ['the panel is open', (c: PlayerController) => c.onStageContextMenu()],
    ['an action plays', (c: PlayerController) => c.playAction('loop', false)],
    [
      'a drag is in progress',
      (c: PlayerController, shell: FakeShell) => {
        // A drag whose subscription never answers has no timer to end it.
        shell.hold('onMoved');
        void c.startDrag();
      },
    ],
  ])('does not sleep while %s', async (_label, hold) => {
    const { shell } = await started({ loaded: pack({ custom_actions: [action('loop', { playback: 'loop' })] }) });
    hold(controller, shell);
    await vi.advanceTimersByTimeAsync(3 * minute);
    expect(controller.getState().isSleeping).toBe(false);
  });

  it.each([
    ['the pack has no sleeping sheet', { loaded: pack({ sleeping: null }) }],
    ['the switch is off', { settings: { sleeping: false } }],
  ])('never sleeps when %s', async (_label, options) => {
    await started(options);
    await vi.advanceTimersByTimeAsync(5 * minute);
    expect(controller.getState().isSleeping).toBe(false);
  });

  it('wakes at the next tick once something keeps it awake', async () => {
    const { shell } = await started();
    await vi.advanceTimersByTimeAsync(minute);
    expect(controller.getState().isSleeping).toBe(true);
    shell.hold('onMoved');
    void controller.startDrag();
    controller.endDrag();
    await vi.advanceTimersByTimeAsync(1000);
    expect(controller.getState().isSleeping).toBe(false);
  });

  it('sets the check up afresh when its inputs change', async () => {
    await started();
    await vi.advanceTimersByTimeAsync(minute + 500);
    expect(controller.getState().isSleeping).toBe(true);
    const { settings } = controller.getState();
    controller.replaceSettings({ ...settings, sleepAfterMinutes: 3 });
    // The old rhythm would have ticked here and woken the pet.
    await vi.advanceTimersByTimeAsync(500);
    expect(controller.getState().isSleeping).toBe(true);
    await vi.advanceTimersByTimeAsync(500);
    expect(controller.getState().isSleeping).toBe(false);
    await vi.advanceTimersByTimeAsync(2 * minute - 2000);
    expect(controller.getState().isSleeping).toBe(false);
    await vi.advanceTimersByTimeAsync(1000);
    expect(controller.getState().isSleeping).toBe(true);
    controller.replaceSettings({ ...controller.getState().settings, sleeping: false });
    expect(controller.getState().isSleeping).toBe(false);
  });
});

describe('resetActivity and playAction', () => {
  const actions = [
    action('wave', { duration_ms: 2000 }),
    action('spin', { playback: 'loop' }),
    action('nod', { duration_ms: 500 }),
  ];

  it('restarts the clock, wakes, stops the action and forgets fired idle triggers', async () => {
    await started({
      loaded: pack({ custom_actions: actions }),
      settings: { actionTriggers: { nod: { idleAfterMinutes: 1 } } },
    });
    await vi.advanceTimersByTimeAsync(minute);
    // The triggered action wakes the pet; once it ends the pet sleeps again, since a
    // triggered play is not activity.
    expect(controller.getState()).toMatchObject({ isSleeping: false, activeAction: { id: 'nod' } });
    await vi.advanceTimersByTimeAsync(1000);
    expect(controller.getState()).toMatchObject({ isSleeping: true, activeAction: null });
    expect([...controller.getBookkeeping().idleFired]).toEqual(['nod']);
    controller.playAction('spin', false);
    controller.resetActivity();
    expect(recordOf(controller)).toMatchObject({ isSleeping: false, activeAction: null, lastActivityAt: Date.now() });
    expect(controller.getBookkeeping().idleFired.size).toBe(0);
  });

  it('gives each start a new token and leaves the clock alone without reset', async () => {
    await started({ loaded: pack({ custom_actions: actions }) });
    const before = controller.getBookkeeping().lastActivityAt;
    await vi.advanceTimersByTimeAsync(10);
    controller.playAction('spin', false);
    controller.playAction('spin', false);
    expect(recordOf(controller)).toMatchObject({
      activeAction: { id: 'spin', token: 2 },
      tokenCounter: 2,
      lastActivityAt: before,
    });
    controller.playAction('wave');
    expect(recordOf(controller)).toMatchObject({ activeAction: { id: 'wave', token: 3 }, lastActivityAt: before + 10 });
  });

  it('does nothing for an id the pack lacks', async () => {
    await started({ loaded: pack({ custom_actions: actions }) });
    const before = controller.getState();
    controller.playAction('missing');
    expect(controller.getState()).toBe(before);
  });

  it('ends a one-shot action after its own length, and never a newer one', async () => {
    await started({ loaded: pack({ custom_actions: actions }) });
    controller.playAction('wave');
    await vi.advanceTimersByTimeAsync(1999);
    expect(controller.getState().activeAction?.id).toBe('wave');
    controller.playAction('nod');
    await vi.advanceTimersByTimeAsync(499);
    expect(controller.getState().activeAction?.id).toBe('nod');
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().activeAction).toBeNull();
  });

  it('never ends a loop action by itself, nor lets an old timer end it', async () => {
    await started({ loaded: pack({ custom_actions: actions }) });
    controller.playAction('wave');
    controller.playAction('spin');
    await vi.advanceTimersByTimeAsync(10 * minute);
    expect(controller.getState().activeAction?.id).toBe('spin');
  });

  it('restarts the end timer when the same one-shot action starts again', async () => {
    await started({ loaded: pack({ custom_actions: actions }) });
    controller.playAction('wave');
    await vi.advanceTimersByTimeAsync(1500);
    controller.playAction('wave');
    await vi.advanceTimersByTimeAsync(1999);
    expect(controller.getState().activeAction).toMatchObject({ id: 'wave', token: 2 });
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().activeAction).toBeNull();
  });
});

describe('automatic triggers', () => {
  it('fires a random trigger inside its jitter window, then again after each firing', async () => {
    await started({
      loaded: pack({ custom_actions: [action('wave', { duration_ms: 1000 })] }),
      settings: { actionTriggers: { wave: { randomEveryMinutes: 2 } } },
      random: () => 0.5,
    });
    // Armed at the first tick (1000 ms), due 120000 ms later.
    await vi.advanceTimersByTimeAsync(120999);
    expect(controller.getState().activeAction).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().activeAction?.token).toBe(1);
    await vi.advanceTimersByTimeAsync(120000 - 1);
    expect(controller.getBookkeeping().tokenCounter).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getBookkeeping().tokenCounter).toBe(2);
  });

  it('plays an idle trigger once per stretch without activity', async () => {
    await started({
      loaded: pack({ custom_actions: [action('wave', { duration_ms: 1000 })] }),
      settings: { actionTriggers: { wave: { idleAfterMinutes: 1 } } },
    });
    await vi.advanceTimersByTimeAsync(minute - 1);
    expect(controller.getBookkeeping().tokenCounter).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getBookkeeping().tokenCounter).toBe(1);
    await vi.advanceTimersByTimeAsync(5 * minute);
    expect(controller.getBookkeeping().tokenCounter).toBe(1);
    controller.resetActivity();
    await vi.advanceTimersByTimeAsync(minute);
    expect(controller.getBookkeeping().tokenCounter).toBe(2);
  });

  it.each([
    ['the panel is open', (c: PlayerController) => c.onStageContextMenu()],
    ['a loop action plays', (c: PlayerController) => c.playAction('spin', false)],
  ])('arms and fires nothing while %s', async (_label, hold) => {
    await started({
      loaded: pack({ custom_actions: [action('wave'), action('spin', { playback: 'loop' })] }),
      settings: { actionTriggers: { wave: { randomEveryMinutes: 2, idleAfterMinutes: 1 } } },
    });
    hold(controller);
    const token = controller.getBookkeeping().tokenCounter;
    await vi.advanceTimersByTimeAsync(10 * minute);
    expect(controller.getBookkeeping().randomSchedule.size).toBe(0);
    expect(controller.getBookkeeping().tokenCounter).toBe(token);
  });

  it('arms nothing without a pack', async () => {
    const made = fixture.make({ settings: { wander: false, actionTriggers: { wave: { randomEveryMinutes: 2 } } } });
    controller = made.controller;
    controller.closePanel();
    await vi.advanceTimersByTimeAsync(5 * minute);
    expect(controller.getBookkeeping().randomSchedule.size).toBe(0);
  });
});

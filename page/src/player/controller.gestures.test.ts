import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { FakeShell } from '../shell/testing/fakeShell';
import type { PlayerController } from './controller';
import { action, pack, recordOf, settle } from './testing/fixtures';
import { controllerFixture } from './testing/controllerFixture';

let controller: PlayerController;
let shell: FakeShell;

const fixture = controllerFixture(3_000_000);

beforeEach(async () => {
  const made = await fixture.start({
    loaded: pack({
      custom_actions: [action('wave'), action('spin', { playback: 'loop' }), action('nod')],
    }),
    settings: {
      wander: false,
      actionTriggers: { wave: { onClick: true }, spin: { onClick: 'true' }, nod: { onClick: true } },
    },
    random: () => 0.6,
  });
  controller = made.controller;
  shell = made.shell;
});

const press = { x: 100, y: 100 };

describe('press and move', () => {
  it.each([
    [{ x: 105, y: 105 }, false],
    [{ x: 95, y: 95 }, false],
    [{ x: 105.5, y: 100 }, true],
    [{ x: 100, y: 94.5 }, true],
  ])('a move to %j starts a drag: %s', (point, drags) => {
    controller.pressStage(press);
    controller.movePointer(point, true);
    expect(controller.getState().isDragging).toBe(drags);
  });

  it('records a press without touching the activity clock', async () => {
    const before = controller.getBookkeeping().lastActivityAt;
    await vi.advanceTimersByTimeAsync(50);
    controller.pressStage(press);
    expect(recordOf(controller)).toMatchObject({ pressPoint: press, suppressNextClick: false, lastActivityAt: before });
  });

  it('ignores moves without a press', () => {
    controller.movePointer({ x: 300, y: 300 }, true);
    expect(controller.getState().isDragging).toBe(false);
  });

  it('drops a stale press when a move comes without the primary button, and starts nothing later', () => {
    controller.pressStage(press);
    controller.movePointer({ x: 101, y: 101 }, false);
    expect(controller.getBookkeeping().pressPoint).toBeNull();
    controller.movePointer({ x: 200, y: 200 }, true);
    expect(controller.getState().isDragging).toBe(false);
    expect(shell.callsOf('onMoved')).toEqual([]);
  });
});

describe('startDrag and endDrag', () => {
  it('sets its flags at once, before the shell answers', () => {
    controller.playAction('spin');
    shell.hold('onMoved');
    void controller.startDrag();
    expect(recordOf(controller)).toMatchObject({
      isDragging: true,
      suppressNextClick: true,
      activeAction: null,
      isWalking: false,
      isSleeping: false,
      lastActivityAt: Date.now(),
    });
  });

  it('subscribes, then starts the native drag, once per drag', async () => {
    await controller.startDrag();
    await controller.startDrag();
    expect(shell.calls.map((call) => call.service).filter((s) => s === 'onMoved' || s === 'startDragging')).toEqual([
      'onMoved',
      'startDragging',
    ]);
  });

  it('ends by itself 5000 ms after the subscription is in place when the window never moves', async () => {
    shell.hold('onMoved');
    void controller.startDrag();
    await vi.advanceTimersByTimeAsync(3000);
    shell.release('onMoved');
    await settle();
    await vi.advanceTimersByTimeAsync(4999);
    expect(controller.getState().isDragging).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().isDragging).toBe(false);
    expect(shell.movedSubscriberCount).toBe(0);
  });

  it('ends 220 ms after the last window move', async () => {
    await controller.startDrag();
    for (let i = 0; i < 10; i += 1) {
      await vi.advanceTimersByTimeAsync(200);
      shell.emitMoved(i * 10, 0);
    }
    await vi.advanceTimersByTimeAsync(219);
    expect(controller.getState().isDragging).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().isDragging).toBe(false);
    const endedAt = Date.now();
    shell.emitMoved(500, 0);
    await vi.advanceTimersByTimeAsync(5000);
    expect(recordOf(controller)).toMatchObject({ isDragging: false, lastActivityAt: endedAt });
  });

  it('ends on release, clearing the press, the timer and the subscription, and restarts the clock', async () => {
    controller.pressStage(press);
    controller.movePointer({ x: 120, y: 100 }, true);
    await settle();
    await vi.advanceTimersByTimeAsync(40);
    controller.releasePointer();
    controller.releasePointer();
    expect(recordOf(controller)).toMatchObject({
      isDragging: false,
      pressPoint: null,
      suppressNextClick: true,
      lastActivityAt: Date.now(),
    });
    expect(shell.movedSubscriberCount).toBe(0);
    const endedAt = Date.now();
    await vi.advanceTimersByTimeAsync(6000);
    expect(controller.getBookkeeping().lastActivityAt).toBe(endedAt);
  });

  it.each(['onMoved', 'startDragging'] as const)(
    'ends at once when %s fails, still swallowing the click',
    async (service) => {
      shell.fail(service, 'refused');
      await controller.startDrag();
      expect(recordOf(controller)).toMatchObject({ isDragging: false, suppressNextClick: true });
      expect(shell.movedSubscriberCount).toBe(0);
      controller.onStageClick();
      expect(controller.getState().activeAction).toBeNull();
    },
  );

  it('keeps dragging through a release that comes while the native drag is handed over', async () => {
    shell.hold('startDragging');
    const drag = controller.startDrag();
    await settle();
    controller.releasePointer();
    expect(controller.getState().isDragging).toBe(true);
    shell.release('startDragging');
    await drag;
    shell.emitMoved(10, 10);
    await vi.advanceTimersByTimeAsync(219);
    expect(controller.getState().isDragging).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().isDragging).toBe(false);
  });

  it('takes only the first release after the hand-over for it, even when it comes after the answer', async () => {
    await controller.startDrag();
    controller.releasePointer();
    expect(controller.getState().isDragging).toBe(true);
    controller.releasePointer();
    expect(controller.getState().isDragging).toBe(false);
  });

  it('ends on a release while subscribing, before any hand-over', async () => {
    shell.hold('onMoved');
    void controller.startDrag();
    controller.releasePointer();
    expect(controller.getState().isDragging).toBe(false);
  });

  it('does not start the native drag when released while subscribing', async () => {
    shell.hold('onMoved');
    const drag = controller.startDrag();
    controller.endDrag();
    shell.release('onMoved');
    await drag;
    expect(shell.callsOf('startDragging')).toEqual([]);
    expect(shell.movedSubscriberCount).toBe(0);
    await vi.advanceTimersByTimeAsync(6000);
    expect(controller.getState().isDragging).toBe(false);
  });

  it('is not ended by an earlier drag that fails late', async () => {
    shell.hold('startDragging');
    const first = controller.startDrag();
    await settle();
    controller.endDrag();
    void controller.startDrag();
    await settle();
    shell.fail('startDragging', 'late');
    shell.releaseOne('startDragging');
    await first;
    expect(controller.getState().isDragging).toBe(true);
    expect(shell.waitingCount('startDragging')).toBe(1);
  });
});

describe('clicks and the context menu', () => {
  it('swallows the click that completes a drag; the next press clears the swallow', async () => {
    await controller.startDrag();
    controller.endDrag();
    controller.onStageClick();
    expect(recordOf(controller)).toMatchObject({ activeAction: null, suppressNextClick: false });
    controller.pressStage(press);
    controller.endDrag();
    controller.onStageClick();
    expect(controller.getState().activeAction).not.toBeNull();
  });

  it('plays an on-click action picked at random without counting it as more activity', async () => {
    await vi.advanceTimersByTimeAsync(10);
    controller.onStageClick();
    // wave and nod are on (spin's "true" is text, so off); r = 0.6 picks the second.
    expect(recordOf(controller)).toMatchObject({ activeAction: { id: 'nod', token: 1 }, lastActivityAt: Date.now() });
  });

  it('stops a playing action and plays nothing', () => {
    controller.playAction('spin');
    controller.onStageClick();
    expect(recordOf(controller)).toMatchObject({ activeAction: null, tokenCounter: 1 });
  });

  it('plays with the panel open too', () => {
    controller.onStageContextMenu();
    controller.onStageClick();
    expect(controller.getState()).toMatchObject({ panelOpen: true, activeAction: { id: 'nod' } });
  });

  it('toggles the panel on a right click and stops a playing action', () => {
    controller.playAction('spin');
    controller.onStageContextMenu();
    expect(controller.getState()).toMatchObject({ panelOpen: true, activeAction: null });
    controller.onStageContextMenu();
    expect(controller.getState().panelOpen).toBe(false);
  });
});

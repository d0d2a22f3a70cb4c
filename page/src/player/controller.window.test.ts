import { describe, expect, it, vi } from 'vitest';
import { lastPackKey } from '../settings/settingsStore';
import { MemoryStorage } from '../settings/testing/memoryStorage';
import { FakeShell, fakeMonitor } from '../shell/testing/fakeShell';
import type { PlayerController } from './controller';
import { keptPlaceKey } from './keptPlace';
import { spriteViewOf } from './spriteView';
import { pack, settle, type Setup } from './testing/fixtures';
import { controllerFixture } from './testing/controllerFixture';

let controller: PlayerController;
let shell: FakeShell;

const fixture = controllerFixture(0);

async function start(options: Setup = {}) {
  ({ controller, shell } = await fixture.start({ random: () => 0, ...options }, { x: 500, y: 300 }));
}

describe('window size follows the panel', () => {
  it('takes the empty-panel size after the first showing without a pack', async () => {
    await start();
    expect(shell.callsOf('setSize')).toEqual([[260, 580]]);
    // Kept 8 above the foot of the 800-pixel monitor.
    expect(shell.callsOf('setPosition')).toEqual([[500, 212]]);
  });

  it('leaves a small badge centred where the empty stage stood once the empty panel closes, and grows back', async () => {
    await start();
    controller.closePanel();
    await settle();
    // The stage's centre stood at (500 + 130, 212 + 4 + 112); the badge is 72 square.
    expect(shell.callsOf('setSize').at(-1)).toEqual([72, 72]);
    expect(shell.callsOf('setPosition').at(-1)).toEqual([500 + 130 - 36, 212 + 116 - 36]);
    controller.onStageContextMenu();
    await settle();
    expect(controller.getState().panelOpen).toBe(true);
    expect(shell.callsOf('setSize').at(-1)).toEqual([260, 580]);
    expect(shell.callsOf('setPosition').at(-1)).toEqual([500, 212]);
    // Its place was read before it grew, as a window manager may push a grown window up.
    const placing = ['outerPosition', 'scaleFactor', 'setSize', 'availableMonitors', 'setPosition'];
    const services = shell.calls.map((call) => call.service).filter((service) => placing.includes(service));
    expect(services.slice(-5)).toEqual(placing);
  });

  it('runs once per change of the panel or the pack', async () => {
    await start({ loaded: pack() });
    expect(shell.callsOf('setSize')).toEqual([
      [224, 224],
      [224, 224],
    ]);
    controller.onStageContextMenu();
    await settle();
    controller.closePanel();
    await settle();
    controller.onStageContextMenu();
    shell.dialogAnswers.push('/new.zip');
    shell.packs.set('/new.zip', pack());
    await controller.importPack();
    await settle();
    expect(shell.callsOf('setSize').slice(2)).toEqual([
      [260, 650],
      [224, 224],
      [260, 650],
      [224, 224],
    ]);
  });

  it('takes a new pet size at once, keeping the pet centred where it stood', async () => {
    await start({ loaded: pack() });
    controller.updateSettings({ petSizePercent: 200 });
    await settle();
    expect(shell.callsOf('setSize').at(-1)).toEqual([448, 448]);
    expect(shell.callsOf('setPosition').at(-1)).toEqual([500 - 112, 300 - 112]);
    controller.updateSettings({ petSizePercent: 'huge' });
    await settle();
    expect(shell.callsOf('setSize').at(-1)).toEqual([224, 224]);
  });

  it('starts at a stored size around where the window first stood', async () => {
    await start({ loaded: pack(), settings: { petSizePercent: 50 } });
    // Never at the full size on the way, and centred once, however the first showing's run and
    // the pack's arrival meet.
    expect(new Set(shell.callsOf('setSize').map((size) => size.join()))).toEqual(new Set(['112,112']));
    expect(new Set(shell.callsOf('setPosition').map((place) => place.join()))).toEqual(new Set(['556,356']));
  });

  it('opens the panel when a second start asks, and leaves an open one as it is', async () => {
    await start({ loaded: pack() });
    controller.openPanel();
    await settle();
    expect(controller.getState().panelOpen).toBe(true);
    controller.openPanel();
    await settle();
    expect(controller.getState().panelOpen).toBe(true);
    expect(shell.callsOf('setSize').slice(2)).toEqual([[260, 650]]);
  });

  it('turns the panel over on each click of the status icon, telling whether it opened', async () => {
    await start({ loaded: pack() });
    const answers = [controller.togglePanel()];
    await settle();
    expect(controller.getState().panelOpen).toBe(true);
    answers.push(controller.togglePanel());
    await settle();
    expect(controller.getState().panelOpen).toBe(false);
    expect(answers).toEqual([true, false]);
    expect(shell.callsOf('setSize').slice(2)).toEqual([
      [260, 650],
      [224, 224],
    ]);
  });

  it('leaves the panel open at the empty size when the first load fails', async () => {
    const made = fixture.make({ storage: new MemoryStorage({ [lastPackKey]: '/gone.zip' }) });
    controller = made.controller;
    shell = made.shell;
    controller.pageShown();
    await settle();
    expect(shell.callsOf('setSize')).toEqual([
      [224, 224],
      [260, 580],
    ]);
    expect(controller.getState()).toMatchObject({ panelOpen: true, errorText: 'no pack at /gone.zip' });
  });

  it('does not run before the page has shown', () => {
    const made = fixture.make();
    controller = made.controller;
    controller.onStageContextMenu();
    expect(made.shell.calls).toEqual([]);
  });
});

describe('wandering inside the controller', () => {
  it('walks only when free, showing the walking sheet', async () => {
    await start({ loaded: pack() });
    const sizes = shell.calls.length;
    await vi.advanceTimersByTimeAsync(4499);
    expect(shell.calls.length).toBe(sizes);
    await vi.advanceTimersByTimeAsync(1);
    await settle();
    expect(controller.getState().isWalking).toBe(true);
    expect(spriteViewOf(controller.getState()).shownState).toBe('walking');
  });

  it('stops a walk at its next step when a drag begins, showing the drag', async () => {
    await start({ loaded: pack(), settings: { wanderSpeedPercent: 10 } });
    await vi.advanceTimersByTimeAsync(6000);
    expect(controller.getState().isWalking).toBe(true);
    const steps = shell.callsOf('setPosition').length;
    void controller.startDrag();
    await vi.advanceTimersByTimeAsync(100);
    expect(shell.callsOf('setPosition').length).toBeLessThanOrEqual(steps + 1);
    expect(controller.getState().isWalking).toBe(false);
    expect(spriteViewOf(controller.getState()).shownState).toBe('dragging');
  });

  it('glides with the idle sheet, unmirrored, when the walking switch is off', async () => {
    await start({ loaded: pack(), settings: { useWalking: false } });
    await vi.advanceTimersByTimeAsync(5000);
    const view = spriteViewOf(controller.getState());
    expect(controller.getState().isWalking).toBe(true);
    expect(view).toMatchObject({ shownState: 'idle', mirrored: false });
    expect(shell.callsOf('setPosition').length).toBeGreaterThan(1);
  });

  it('after the panel closes, waits a poll and a whole pause before walking', async () => {
    await start({ loaded: pack() });
    controller.onStageContextMenu();
    await vi.advanceTimersByTimeAsync(20000);
    expect(controller.getState().isWalking).toBe(false);
    controller.closePanel();
    await vi.advanceTimersByTimeAsync(4499);
    expect(controller.getState().isWalking).toBe(false);
    await vi.advanceTimersByTimeAsync(500);
    expect(controller.getState().isWalking).toBe(true);
  });

  it('stops walking when the page goes away', async () => {
    await start({ loaded: pack() });
    await vi.advanceTimersByTimeAsync(5000);
    controller.dispose();
    expect(controller.getState().isWalking).toBe(false);
    const calls = shell.calls.length;
    await vi.advanceTimersByTimeAsync(60000);
    expect(shell.calls.length).toBeLessThanOrEqual(calls + 1);
  });
});

describe('the window on every workspace', () => {
  it('tells the host nothing while the switch stays at its default', async () => {
    await start({ loaded: pack() });
    controller.updateSettings({ wander: false });
    await settle();
    expect(shell.callsOf('setAllWorkspaces')).toEqual([]);
  });

  it('asks for every workspace at start when the stored switch is on, and follows each change', async () => {
    await start({ loaded: pack(), settings: { allWorkspaces: true } });
    expect(shell.callsOf('setAllWorkspaces')).toEqual([[true]]);
    controller.updateSettings({ allWorkspaces: false });
    await settle();
    controller.updateSettings({ allWorkspaces: 'yes' });
    await settle();
    controller.updateSettings({ allWorkspaces: true });
    await settle();
    // "yes" is no switch that is on: nothing changed for the window then.
    expect(shell.callsOf('setAllWorkspaces')).toEqual([[true], [false], [true]]);
    expect(shell.allWorkspaces).toBe(true);
  });
});

describe('the status icon', () => {
  it('shows from the first showing with the switch at its default, and follows the switch', async () => {
    await start({ loaded: pack() });
    expect(shell.callsOf('setStatusIcon')).toEqual([[true]]);
    controller.updateSettings({ statusIcon: false });
    await settle();
    controller.updateSettings({ statusIcon: 0 });
    await settle();
    expect(shell.callsOf('setStatusIcon')).toEqual([[true], [false]]);
    expect(shell.statusIcon).toBe(false);
  });
});

describe('the place the user left the pet', () => {
  const docked = [fakeMonitor(), fakeMonitor({ position: { x: 1280, y: 0 }, size: { width: 1920, height: 1080 } })];

  async function dragTo(x: number, y: number) {
    const drag = controller.startDrag();
    await settle();
    shell.emitMoved(x, y);
    await drag;
    vi.advanceTimersByTime(220);
    await settle();
  }

  it('comes back at the next start on the same monitors, before the pack is read', async () => {
    const storage = new MemoryStorage();
    await start({ loaded: pack(), storage });
    await dragTo(694, 8);
    expect(controller.getState().isDragging).toBe(false);
    controller.dispose();

    const next = new FakeShell();
    await start({ loaded: pack(), storage, shell: next });
    expect(next.callsOf('setPosition')).toEqual([[694, 8]]);
    const order = next.calls.map((call) => call.service);
    expect(order.indexOf('setPosition')).toBeLessThan(order.indexOf('invoke'));
    expect(controller.getState().currentPack).not.toBeNull();
  });

  it('starts as before on other monitors, and keeps each layout its own place', async () => {
    const storage = new MemoryStorage();
    await start({ loaded: pack(), storage });
    await dragTo(694, 8);
    controller.dispose();

    const dockedShell = new FakeShell();
    dockedShell.monitors = docked;
    await start({ loaded: pack(), storage, shell: dockedShell });
    expect(dockedShell.callsOf('setPosition')).toEqual([]);
    await dragTo(2000, 500);
    controller.dispose();

    for (const [monitors, place] of [
      [docked, [2000, 500]],
      [[fakeMonitor()], [694, 8]],
    ] as const) {
      const again = new FakeShell();
      again.monitors = [...monitors];
      await start({ loaded: pack(), storage, shell: again });
      expect(again.callsOf('setPosition')).toEqual([place]);
      controller.dispose();
    }
  });

  it('is kept at the exit from the panel, where the stage stands in the open window', async () => {
    const storage = new MemoryStorage();
    await start({ loaded: pack(), storage });
    controller.onStageContextMenu();
    await settle();
    // The open panel's window is 260 wide with the stage 4 below its top.
    const [x, y] = shell.callsOf('setPosition').at(-1) as [number, number];
    await controller.exit();
    expect(shell.closed).toBe(true);
    controller.dispose();

    const next = new FakeShell();
    await start({ loaded: pack(), storage, shell: next });
    expect(next.callsOf('setPosition')).toEqual([[x + 18, y + 4]]);
  });

  it('is not taken from the empty panel, and a place that cannot be read starts the pet as before', async () => {
    const storage = new MemoryStorage();
    await start({ storage });
    await controller.exit();
    expect(storage.entries.has(keptPlaceKey)).toBe(false);
    controller.dispose();

    storage.entries.set(keptPlaceKey, 'not JSON');
    await start({ loaded: pack(), storage });
    expect(shell.callsOf('setPosition')).toEqual([]);
    expect(controller.getState().currentPack).not.toBeNull();
  });
});

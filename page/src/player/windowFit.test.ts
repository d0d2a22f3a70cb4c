import { beforeEach, describe, expect, it } from 'vitest';
import { FakeShell, fakeMonitor } from '../shell/testing/fakeShell';
import { settle } from './testing/fixtures';
import { WindowFitter, heightWithin, windowSizeFor } from './windowFit';

let shell: FakeShell;
let fitter: WindowFitter;

beforeEach(() => {
  shell = new FakeShell();
  shell.monitors = [fakeMonitor({ size: { width: 1280, height: 800 } })];
  fitter = new WindowFitter(shell);
});

describe('window size', () => {
  it.each([
    [false, false, 224, 224],
    [false, true, 224, 224],
    [true, false, 260, 420],
    [true, true, 260, 650],
  ])('panel open %s, pack %s: %d × %d', (open, hasPack, width, height) => {
    expect(windowSizeFor(open, hasPack)).toEqual({ width, height });
  });

  it('only resizes when the panel closes, leaving the window where it is', async () => {
    shell.position = { x: 1200, y: 700 };
    await fitter.fit(false, true);
    expect(shell.calls.map((call) => call.service)).toEqual(['setSize']);
    expect(shell.size).toEqual({ width: 224, height: 224 });
  });
});

describe('height on a low monitor', () => {
  it.each([
    [650, 800, 650],
    [650, 666, 650],
    [650, 665, 649],
    [650, 400, 384],
    [420, 400, 384],
    [420, 436, 420],
    [650, 399.5, 383],
    [650, 100, 224],
  ])('a window %d tall on a monitor %d tall is %d tall', (height, monitorHeight, expected) => {
    expect(heightWithin(height, monitorHeight)).toBe(expected);
  });

  it.each([
    [true, 650],
    [false, 420],
  ])('with a pack %s, shortens the window to a 1280 × 800 monitor at scale 2, 8 from its top', async (hasPack) => {
    shell.scale = 2;
    shell.monitors = [fakeMonitor({ size: { width: 1280, height: 800 }, scaleFactor: 2 })];
    shell.position = { x: 328, y: 100 };
    await fitter.fit(true, hasPack);
    expect(shell.calls.map((call) => call.service)).toEqual([
      'setSize',
      'outerPosition',
      'scaleFactor',
      'availableMonitors',
      'setSize',
      'setPosition',
    ]);
    expect(shell.callsOf('setSize')).toEqual([
      [260, hasPack ? 650 : 420],
      [260, 384],
    ]);
    expect(shell.callsOf('setPosition')).toEqual([[164, 8]]);
  });

  it('measures the monitor that holds the centre of the grown window', async () => {
    shell.monitors = [
      fakeMonitor({ size: { width: 1280, height: 300 } }),
      fakeMonitor({ position: { x: 0, y: 300 }, size: { width: 1280, height: 1000 } }),
    ];
    shell.position = { x: 100, y: 0 };
    await fitter.fit(true, true);
    expect(shell.callsOf('setSize')).toEqual([[260, 650]]);
    expect(shell.callsOf('setPosition')).toEqual([[100, 308]]);
  });

  it('stops before shortening when a newer run has begun', async () => {
    shell.scale = 2;
    shell.monitors = [fakeMonitor({ size: { width: 1280, height: 800 }, scaleFactor: 2 })];
    shell.hold('availableMonitors');
    const opening = fitter.fit(true, true);
    await settle();
    const closing = fitter.fit(false, true);
    shell.release('availableMonitors');
    await Promise.all([opening, closing]);
    expect(shell.callsOf('setSize')).toEqual([
      [260, 650],
      [224, 224],
    ]);
    expect(shell.callsOf('setPosition')).toEqual([]);
  });
});

describe('placement when the panel opens', () => {
  it.each([
    ['near the bottom', { x: 100, y: 700 }, [100, 800 - 650 - 8]],
    ['near the right', { x: 1200, y: 20 }, [1280 - 260 - 8, 20]],
    ['above and left of the monitor', { x: -100, y: -50 }, [8, 8]],
    ['with room to spare', { x: 300, y: 100 }, [300, 100]],
  ])('%s', async (_label, position, expected) => {
    shell.position = position;
    await fitter.fit(true, true);
    expect(shell.callsOf('setSize')).toEqual([[260, 650]]);
    expect(shell.callsOf('setPosition')).toEqual([expected]);
  });

  it('asks the host one thing at a time, in order', async () => {
    shell.position = { x: 300, y: 100 };
    await fitter.fit(true, false);
    expect(shell.calls.map((call) => call.service)).toEqual([
      'setSize',
      'outerPosition',
      'scaleFactor',
      'availableMonitors',
      'setPosition',
    ]);
  });

  it('rounds the position to whole logical pixels, halves up', async () => {
    shell.scale = 2;
    shell.monitors = [fakeMonitor({ size: { width: 2560, height: 1600 }, scaleFactor: 2 })];
    shell.position = { x: 201, y: -3 };
    await fitter.fit(true, false);
    expect(shell.callsOf('setPosition')).toEqual([[101, 8]]);
  });

  it('places the window 8 inside the top-left of a monitor too small for it', async () => {
    shell.monitors = [fakeMonitor({ position: { x: 1280, y: 0 }, size: { width: 200, height: 300 } })];
    shell.position = { x: 1290, y: 10 };
    await fitter.fit(true, true);
    expect(shell.callsOf('setPosition')).toEqual([[1288, 8]]);
  });

  it('looks the monitor up by the centre of the resized window', async () => {
    shell.monitors = [
      fakeMonitor({ position: { x: 0, y: 0 }, size: { width: 1000, height: 800 } }),
      fakeMonitor({ position: { x: 1000, y: 0 }, size: { width: 1000, height: 800 } }),
    ];
    // The old 224 window's centre (992) is on the first; the 260 window's centre (1000) is on the second.
    shell.position = { x: 870, y: 100 };
    await fitter.fit(true, false);
    expect(shell.callsOf('setPosition')).toEqual([[1008, 100]]);
  });

  it('bounds by the primary monitor when the centre lies on none, at the window scale when it has none', async () => {
    shell.scale = 2;
    shell.monitors = [fakeMonitor({ position: { x: 0, y: 0 }, size: { width: 100, height: 100 } })];
    shell.primary = fakeMonitor({ position: { x: 4000, y: 0 }, size: { width: 2000, height: 2000 }, scaleFactor: 0 });
    shell.position = { x: 9000, y: 9000 };
    await fitter.fit(true, true);
    expect(shell.callsOf('setPosition')).toEqual([[2000 + 1000 - 260 - 8, 1000 - 650 - 8]]);
  });

  it('stays where it is when both monitor queries fail', async () => {
    shell.fail('availableMonitors', 'x');
    shell.fail('primaryMonitor', 'y');
    await fitter.fit(true, true);
    expect(shell.callsOf('setPosition')).toEqual([]);
    expect(shell.size).toEqual({ width: 260, height: 650 });
  });

  it.each(['setSize', 'outerPosition', 'scaleFactor', 'setPosition'] as const)(
    'ends quietly when %s fails',
    async (service) => {
      shell.position = { x: 1200, y: 700 };
      shell.fail(service, 'gone');
      await expect(fitter.fit(true, true)).resolves.toBeUndefined();
      if (service !== 'setPosition') expect(shell.callsOf('setPosition')).toEqual([]);
    },
  );
});

describe('runs that overlap', () => {
  it('lets a close that follows an open win, even when the open is still waiting', async () => {
    shell.position = { x: 1200, y: 700 };
    shell.hold('setSize');
    const open = fitter.fit(true, true);
    const close = fitter.fit(false, true);
    shell.release('setSize');
    await Promise.all([open, close]);
    expect(shell.size).toEqual({ width: 224, height: 224 });
    expect(shell.callsOf('setPosition')).toEqual([]);
  });

  it('lets an open that follows a close place the window, once', async () => {
    shell.position = { x: 1200, y: 700 };
    shell.hold('outerPosition');
    const first = fitter.fit(true, false);
    await settle();
    const second = fitter.fit(true, true);
    await settle();
    shell.release('outerPosition');
    await Promise.all([first, second]);
    expect(shell.size).toEqual({ width: 260, height: 650 });
    expect(shell.callsOf('setPosition')).toEqual([[1280 - 268, 800 - 658]]);
  });
});

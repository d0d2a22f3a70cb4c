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
    [true, false, 260, 580],
    [true, true, 260, 650],
  ])('panel open %s, pack %s: %d × %d', (open, hasPack, width, height) => {
    expect(windowSizeFor(open, hasPack)).toEqual({ width, height });
  });

  it.each([
    [112, false, false, 112, 112],
    [112, true, false, 260, 468],
    [112, true, true, 260, 538],
    [224, true, true, 260, 650],
    [448, false, true, 448, 448],
    [448, true, false, 448, 804],
    [448, true, true, 448, 874],
  ])('stage %d, panel open %s, pack %s: %d × %d', (stage, open, hasPack, width, height) => {
    expect(windowSizeFor(open, hasPack, stage)).toEqual({ width, height });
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
    [false, 580],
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
      [260, hasPack ? 650 : 580],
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

  it('keeps to the monitor that holds the stage when the grown window reaches below every monitor', async () => {
    shell.monitors = [
      fakeMonitor({ position: { x: 0, y: 0 }, size: { width: 1280, height: 800 } }),
      fakeMonitor({ position: { x: 1280, y: 0 }, size: { width: 1024, height: 768 } }),
    ];
    shell.primary = shell.monitors[0];
    // The grown window's centre (2190, 849) is below the shorter right monitor.
    shell.position = { x: 2060, y: 524 };
    await fitter.fit(true, true);
    expect(shell.callsOf('setPosition')).toEqual([[1280 + 1024 - 260 - 8, 768 - 650 - 8]]);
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

describe('when the pet changes size', () => {
  it.each([
    ['grows closed about its centre', false, 448, { x: 500, y: 300 }, [448, 448], [500 - 112, 300 - 112]],
    ['shrinks closed about its centre', false, 112, { x: 500, y: 300 }, [112, 112], [500 + 56, 300 + 56]],
    [
      'grows closed in a corner, then stays 8 inside',
      false,
      448,
      { x: 1040, y: 560 },
      [448, 448],
      [1280 - 448 - 8, 800 - 448 - 8],
    ],
  ])('%s', async (_label, open, stage, position, size, placed) => {
    shell.position = position;
    await fitter.fit(open, true, stage);
    expect(shell.size).toEqual({ width: size[0], height: size[1] });
    expect(shell.callsOf('setPosition')).toEqual([placed]);
  });

  it('grows with the panel open on a monitor too narrow for it beside: the stage, centred over the panel, keeps its centre', async () => {
    shell.monitors = [fakeMonitor({ size: { width: 720, height: 800 } })];
    shell.position = { x: 200, y: 200 };
    await fitter.fit(true, true, 224);
    expect(shell.callsOf('setPosition')).toEqual([[200, 142]]);
    shell.position = { x: 200, y: 142 };
    await fitter.fit(true, true, 448);
    // The stage's centre was 130 across and 4 + 112 down; it is now 224 across and 4 + 224 down,
    // and the window, 784 tall on this monitor, stands 8 from its top.
    expect(shell.callsOf('setSize').slice(1)).toEqual([
      [448, 874],
      [448, 784],
    ]);
    expect(shell.callsOf('setPosition').at(-1)).toEqual([200 - 94, 8]);
  });

  it('grows with the panel open on a wide monitor: the panel beside the stage, which keeps its centre', async () => {
    shell.position = { x: 500, y: 200 };
    await fitter.fit(true, true, 224);
    shell.position = { x: 500, y: 142 };
    await fitter.fit(true, true, 448);
    // The stage now stands at the window's left, 4 down: its centre 224 across and 228 down.
    expect(shell.callsOf('setSize').slice(1)).toEqual([[448 + 260, 460]]);
    expect(shell.callsOf('setPosition').at(-1)).toEqual([500 + 130 - 224, 142 + 116 - 228]);
    expect(fitter.layout()).toEqual({ panelOpen: true, hasPack: true, stage: 448, beside: true });
  });

  it.each([
    { stage: 448, monitorWidth: 1280, size: [708, 460], place: [400, 200] },
    { stage: 336, monitorWidth: 1280, size: [596, 426], place: [400, 200] },
    // Under the panel the window is 874 tall: shortened to the monitor, 8 from its top.
    { stage: 448, monitorWidth: 723, size: [448, 784], place: [267, 8] },
    { stage: 280, monitorWidth: 1280, size: [280, 706], place: [400, 86] },
  ])('opens at stage $stage on a monitor $monitorWidth wide as $size', async ({ stage, monitorWidth, size, place }) => {
    shell.monitors = [fakeMonitor({ size: { width: monitorWidth, height: 800 } })];
    await fitter.fit(false, true, stage);
    shell.position = { x: 400, y: 200 };
    await fitter.fit(true, true, stage);
    expect(shell.callsOf('setSize').at(-1)).toEqual(size);
    expect(shell.callsOf('setPosition').at(-1)).toEqual(place);
  });

  it('keeps the centre through two changes in a row, at scale 2', async () => {
    shell.scale = 2;
    shell.monitors = [fakeMonitor({ size: { width: 2560, height: 1600 }, scaleFactor: 2 })];
    shell.position = { x: 1000, y: 600 };
    await fitter.fit(false, true, 448);
    expect(shell.callsOf('setPosition')).toEqual([[500 - 112, 300 - 112]]);
    shell.position = { x: 2 * (500 - 112), y: 2 * (300 - 112) };
    await fitter.fit(false, true, 168);
    expect(shell.callsOf('setPosition').at(-1)).toEqual([500 - 112 + 140, 300 - 112 + 140]);
  });

  it('leaves the window where it is when the size stays and the panel is closed', async () => {
    shell.position = { x: 500, y: 300 };
    await fitter.fit(false, true, 448);
    shell.calls.length = 0;
    await fitter.fit(false, false, 448);
    expect(shell.calls.map((call) => call.service)).toEqual(['setSize']);
  });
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

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { wanderSpeedOf } from '../settings/effectiveSettings';
import { FakeShell, fakeMonitor } from '../shell/testing/fakeShell';
import { randomFrom } from './testing/fixtures';
import { WanderLoop, ease, walkDurationMs, type Wanderer } from './wanderLoop';

class TestWanderer implements Wanderer {
  free = true;
  speed = 100;
  stage = 224;
  isWalking = false;
  facingLeft: boolean | null = null;
  constructor(readonly shell: FakeShell) {}
  canWander() {
    return this.free;
  }
  speedPercent() {
    return this.speed;
  }
  stageSize() {
    return this.stage;
  }
  beginWalk(facingLeft: boolean) {
    this.facingLeft = facingLeft;
    this.isWalking = true;
  }
  endWalk() {
    this.isWalking = false;
  }
}

let shell: FakeShell;
let wanderer: TestWanderer;
let loop: WanderLoop | undefined;

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
  shell = new FakeShell();
  wanderer = new TestWanderer(shell);
});
afterEach(() => {
  loop?.stop();
  loop = undefined;
  vi.useRealTimers();
});

// Runs one walk to its end, answering every shell call at once.
async function walk(random: () => number): Promise<void> {
  loop = new WanderLoop(wanderer, random);
  const done = loop.walkOnce();
  await vi.runAllTimersAsync();
  await done;
}

function positions() {
  return shell.callsOf('setPosition') as Array<[number, number]>;
}

describe('walk time and easing', () => {
  it.each([
    [100, 1500],
    [50, 3000],
    [10, 15000],
    [55, 150000 / 55],
    [0, 15000],
    [5, 15000],
    [250, 1500],
    ['fast', 15000],
    [null, 15000],
    ['50', 3000],
  ])('a stored speed %j walks in %d ms', (speed, expected) => {
    expect(walkDurationMs(wanderSpeedOf(speed))).toBeCloseTo(expected, 6);
  });

  it.each([
    [0, 0],
    [0.25, 0.125],
    [0.5, 0.5],
    [0.75, 0.875],
    [1, 1],
  ])('eases %d to %d', (p, e) => {
    expect(ease(p)).toBeCloseTo(e, 9);
  });
});

describe('walkOnce', () => {
  it('on a monitor with scale 2, starts at half the physical position and ends on the rounded target', async () => {
    shell.scale = 2;
    shell.position = { x: 400, y: 300 };
    shell.monitors = [
      fakeMonitor({ position: { x: 0, y: 0 }, size: { width: 620, height: 1600 }, scaleFactor: 2 }),
      fakeMonitor({ position: { x: 620, y: 0 }, size: { width: 2000, height: 1600 }, scaleFactor: 2 }),
    ];
    await walk(randomFrom(0.5, 0.25));
    // The centre (624, 524) lies on the second monitor, whose left edge counts as inside.
    const target = [Math.floor(310 + 14 + 0.5 * (1000 - 252) + 0.5), Math.floor(14 + 0.25 * (800 - 252) + 0.5)];
    expect(positions()[0]).toEqual([200, 150]);
    expect(positions().at(-1)).toEqual(target);
    expect(wanderer).toMatchObject({ isWalking: false, facingLeft: false });
  });

  it('gives up a walk when the window was moved while it was being planned', async () => {
    shell.position = { x: 100, y: 100 };
    shell.monitors = [fakeMonitor({ size: { width: 3000, height: 2000 } })];
    shell.hold('availableMonitors');
    loop = new WanderLoop(wanderer, randomFrom(0.9, 0.9));
    const done = loop.walkOnce();
    await vi.advanceTimersByTimeAsync(0);
    // A drag carries the pet off while the walk waits for the monitor list.
    shell.emitMoved(2500, 1500);
    shell.release('availableMonitors');
    await vi.runAllTimersAsync();
    await done;
    expect(positions()).toEqual([]);
    expect(shell.position).toEqual({ x: 2500, y: 1500 });
    expect(wanderer.isWalking).toBe(false);
  });

  it('walks to the primary monitor when the centre lies on none', async () => {
    shell.position = { x: 5000, y: 5000 };
    shell.monitors = [fakeMonitor()];
    shell.primary = fakeMonitor({ position: { x: -1920, y: 0 }, size: { width: 1920, height: 1080 } });
    await walk(randomFrom(0, 1 - 1e-12));
    expect(positions().at(-1)).toEqual([-1920 + 14, 1080 - 224 - 14]);
    expect(wanderer.facingLeft).toBe(true);
  });

  it.each([
    [
      'no monitor reported and no primary',
      () => {
        shell.monitors = [];
        shell.primary = null;
      },
    ],
    [
      'both monitor queries failing',
      () => {
        shell.fail('availableMonitors', 'x');
        shell.fail('primaryMonitor', 'y');
      },
    ],
  ])('does not walk with %s', async (_label, arrange) => {
    arrange();
    await walk(() => 0.5);
    expect(positions()).toEqual([]);
    expect(wanderer).toMatchObject({ isWalking: false, facingLeft: null });
  });

  it('takes the primary monitor when the list cannot be read', async () => {
    shell.fail('availableMonitors', 'x');
    shell.primary = fakeMonitor({ position: { x: 0, y: 0 }, size: { width: 1000, height: 700 } });
    await walk(randomFrom(1 - 1e-12, 0));
    expect(positions().at(-1)).toEqual([1000 - 224 - 14, 14]);
  });

  it('keeps 14 px from the left and top of a monitor smaller than 252 px, whatever the draw', async () => {
    shell.monitors = [fakeMonitor({ position: { x: 100, y: 50 }, size: { width: 250, height: 200 } })];
    shell.position = { x: 100, y: 50 };
    await walk(randomFrom(0.9, 0.9));
    expect(positions().at(-1)).toEqual([114, 64]);
  });

  it.each([
    [0, 0, [14, 14]],
    [1 - 1e-12, 1 - 1e-12, [1024 - 448 - 14, 600 - 448 - 14]],
  ])('at 200 %%, draws %d and %d to stay 14 px inside a 1024 × 600 monitor: %j', async (rx, ry, expected) => {
    wanderer.stage = 448;
    shell.monitors = [fakeMonitor({ position: { x: 0, y: 0 }, size: { width: 1024, height: 600 } })];
    shell.position = { x: 200, y: 100 };
    await walk(randomFrom(rx, ry));
    expect(positions().at(-1)).toEqual(expected);
  });

  it('at 200 %, finds its monitor by the centre of the larger stage', async () => {
    wanderer.stage = 448;
    shell.monitors = [
      fakeMonitor({ position: { x: 0, y: 0 }, size: { width: 800, height: 600 } }),
      fakeMonitor({ position: { x: 800, y: 0 }, size: { width: 1000, height: 600 } }),
    ];
    // The top-left corner is on the first monitor, the centre (800 + 24, 324) on the second.
    shell.position = { x: 600, y: 100 };
    await walk(randomFrom(0, 0));
    expect(positions().at(-1)).toEqual([814, 14]);
  });

  it('uses the window scale for a monitor that reports none', async () => {
    shell.scale = 2;
    shell.monitors = [fakeMonitor({ size: { width: 2560, height: 1600 }, scaleFactor: 0 })];
    await walk(randomFrom(1 - 1e-12, 1 - 1e-12));
    expect(positions().at(-1)).toEqual([1280 - 238, 800 - 238]);
  });

  it('faces right when the target is level with the start', async () => {
    shell.position = { x: 14 + 0.5 * (1280 - 252), y: 14 };
    await walk(randomFrom(0.5, 0.5));
    expect(wanderer.facingLeft).toBe(false);
    expect(positions().every(([x]) => x === 528)).toBe(true);
  });

  it('steps 32 ms after each confirmed move, eased, and arrives at T', async () => {
    shell.position = { x: 14, y: 14 };
    wanderer.speed = 100;
    loop = new WanderLoop(wanderer, randomFrom(1 - 1e-12, 0));
    const times: number[] = [];
    const setPosition = shell.setPosition.bind(shell);
    shell.setPosition = (x, y) => {
      times.push(performance.now());
      return setPosition(x, y);
    };
    const done = loop.walkOnce();
    await vi.runAllTimersAsync();
    await done;
    const xs = positions().map(([x]) => x);
    expect(times[0]).toBe(0);
    expect(times.slice(1).every((time, i) => time - times[i]! === 32)).toBe(true);
    expect(times.at(-1)).toBeGreaterThanOrEqual(1500);
    expect(times.at(-2)).toBeLessThan(1500);
    expect(xs.at(-1)).toBe(1042);
    expect(xs.every((x, i) => i === 0 || x >= xs[i - 1]!)).toBe(true);
    // Ease-in: the first quarter of the time covers an eighth of the way.
    const quarter = times.findIndex((time) => time >= 375);
    expect(xs[quarter]! - 14).toBeLessThan((1042 - 14) / 8 + 30);
  });

  it('rounds halves towards positive infinity', async () => {
    shell.monitors = [fakeMonitor({ position: { x: -1000, y: -1000 }, size: { width: 253, height: 253 } })];
    shell.primary = null;
    shell.position = { x: -1000, y: -1000 };
    await walk(randomFrom(0.5, 0.5));
    // Target -1000 + 14 + 0.5 = -985.5 on both axes.
    expect(positions().at(-1)).toEqual([-985, -985]);
  });

  it('stops at the next step once wandering is no longer allowed, staying where it is', async () => {
    loop = new WanderLoop(wanderer, () => 0.9);
    wanderer.speed = 10;
    const done = loop.walkOnce();
    await vi.advanceTimersByTimeAsync(1000);
    const steps = positions().length;
    wanderer.free = false;
    await vi.advanceTimersByTimeAsync(32);
    await done;
    expect(positions().length).toBeLessThanOrEqual(steps + 1);
    expect(wanderer.isWalking).toBe(false);
  });

  it.each(['outerPosition', 'scaleFactor', 'setPosition'] as const)('fails when %s fails', async (service) => {
    shell.fail(service, 'gone');
    loop = new WanderLoop(wanderer, () => 0.5);
    await expect(loop.walkOnce()).rejects.toThrow('gone');
  });
});

describe('wanderLoop', () => {
  function firstWalkAt(): number | undefined {
    const index = shell.calls.findIndex((call) => call.service === 'outerPosition');
    return index < 0 ? undefined : walkStarts[index];
  }
  let walkStarts: number[] = [];
  beforeEach(() => {
    walkStarts = [];
    const record = shell.outerPosition.bind(shell);
    shell.outerPosition = () => {
      walkStarts[shell.calls.length] = Date.now();
      return record();
    };
  });

  it.each([
    [0, 4500],
    [0.5, 7000],
    [0.99999, 9500],
  ])('with r = %d the first walk starts at %d ms', async (r, expected) => {
    loop = new WanderLoop(wanderer, () => r);
    loop.start();
    await vi.advanceTimersByTimeAsync(expected - 1);
    expect(shell.calls.length).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(firstWalkAt()).toBe(expected);
  });

  it('abandons the pause when wandering stops and draws a fresh one after the next poll', async () => {
    loop = new WanderLoop(wanderer, randomFrom(0, 0.5));
    loop.start();
    await vi.advanceTimersByTimeAsync(2000);
    wanderer.free = false;
    await vi.advanceTimersByTimeAsync(250);
    wanderer.free = true;
    // The slice at 2250 ended the pause; the next poll is at 2750, then a pause of 6500 from r = 0.5.
    await vi.advanceTimersByTimeAsync(9249 - 2250);
    expect(shell.calls.length).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(firstWalkAt()).toBe(9250);
  });

  it('ends a failed walk with isWalking false and goes on polling', async () => {
    shell.fail('setPosition', 'gone');
    loop = new WanderLoop(wanderer, () => 0);
    loop.start();
    await vi.advanceTimersByTimeAsync(4500);
    expect(wanderer.isWalking).toBe(false);
    expect(shell.callsOf('setPosition')).toHaveLength(1);
    shell.succeed('setPosition');
    await vi.advanceTimersByTimeAsync(4500);
    expect(shell.callsOf('setPosition').length).toBeGreaterThan(1);
  });

  it('stops a walk that waits on the shell once the shell answers, setting no timer again', async () => {
    loop = new WanderLoop(wanderer, () => 0);
    loop.start();
    await vi.advanceTimersByTimeAsync(4500);
    shell.hold('setPosition');
    await vi.advanceTimersByTimeAsync(32);
    expect(shell.waitingCount('setPosition')).toBe(1);
    loop.stop();
    shell.release('setPosition');
    await vi.advanceTimersByTimeAsync(0);
    expect(vi.getTimerCount()).toBe(0);
    expect(wanderer.isWalking).toBe(false);
    const calls = shell.calls.length;
    await vi.advanceTimersByTimeAsync(60000);
    expect(shell.calls.length).toBe(calls);
  });

  it('never wakes again once stopped', async () => {
    loop = new WanderLoop(wanderer, () => 0);
    loop.start();
    await vi.advanceTimersByTimeAsync(3000);
    loop.stop();
    expect(vi.getTimerCount()).toBe(0);
    await vi.advanceTimersByTimeAsync(60000);
    expect(shell.calls).toEqual([]);
  });
});

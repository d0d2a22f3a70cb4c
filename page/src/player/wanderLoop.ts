import { fullSpeedPercent } from '../settings/effectiveSettings';
import type { Shell } from '../shell/shell';
import { logicalBounds, monitorAt, readMonitors, roundHalfUp } from './monitorGeometry';

const pollMs = 500;
const pauseSliceMs = 250;
const stepPauseMs = 32;
const marginPx = 14;
const fullSpeedWalkMs = 1500;

// What the loop needs from its owner; the flags are read afresh at every check.
export interface Wanderer {
  readonly shell: Shell;
  canWander(): boolean;
  // Already bounded to the slider's range.
  speedPercent(): number;
  // The stage's side at the pet's size, logical pixels.
  stageSize(): number;
  beginWalk(facingLeft: boolean): void;
  endWalk(): void;
}

// A walk takes as long whatever its length: a longer walk is a faster one.
export function walkDurationMs(percent: number): number {
  return (fullSpeedWalkMs * fullSpeedPercent) / percent;
}

// Quadratic ease-in-out.
export function ease(p: number): number {
  return p < 0.5 ? 2 * p * p : 1 - (-2 * p + 2) ** 2 / 2;
}

// Glides the window to random points of its monitor now and then, while the pet is free.
export class WanderLoop {
  private cancelled = false;
  private pending: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly wanderer: Wanderer,
    private readonly random: () => number,
  ) {}

  start(): void {
    void this.run();
  }

  // The pending wait is dropped, so the loop never wakes again; a walk waiting on the
  // shell ends when the shell answers.
  stop(): void {
    this.cancelled = true;
    if (this.pending !== null) clearTimeout(this.pending);
    this.pending = null;
    this.wanderer.endWalk();
  }

  // Once stopped, a wait never ends: a walk that was waiting on the shell goes no further.
  private wait(ms: number): Promise<void> {
    if (this.cancelled) return new Promise(() => {});
    return new Promise((resume) => {
      this.pending = setTimeout(() => {
        this.pending = null;
        resume();
      }, ms);
    });
  }

  private async run(): Promise<void> {
    const { wanderer } = this;
    while (!this.cancelled) {
      await this.wait(pollMs);
      if (!wanderer.canWander()) continue;
      const pauseMs = 4000 + this.random() * 5000;
      for (let waited = 0; !this.cancelled && waited < pauseMs; waited += pauseSliceMs) {
        await this.wait(pauseSliceMs);
        if (!wanderer.canWander()) break;
      }
      if (this.cancelled || !wanderer.canWander()) continue;
      try {
        await this.walkOnce();
      } catch {
        wanderer.endWalk();
      }
    }
  }

  async walkOnce(): Promise<void> {
    const { wanderer } = this;
    const { shell } = wanderer;
    const start = await shell.outerPosition();
    const monitors = await readMonitors(shell);
    const scale = await shell.scaleFactor();
    const stageSize = wanderer.stageSize();
    const half = (stageSize * scale) / 2;
    const monitor = await monitorAt(shell, monitors, start.x + half, start.y + half);
    if (!monitor) return;
    const bounds = logicalBounds(monitor, scale);
    const sx = start.x / scale;
    const sy = start.y / scale;
    const room = stageSize + 2 * marginPx;
    const tx = bounds.left + marginPx + this.random() * Math.max(0, bounds.width - room);
    const ty = bounds.top + marginPx + this.random() * Math.max(0, bounds.height - room);
    const walkMs = walkDurationMs(wanderer.speedPercent());
    // Planning takes several calls; a drag that came and went meanwhile carried the pet
    // elsewhere, and the walk would snatch it back to where it was picked up.
    const now = await shell.outerPosition();
    if (now.x !== start.x || now.y !== start.y) return;

    wanderer.beginWalk(tx < sx);
    const startedAt = performance.now();
    while (!this.cancelled && wanderer.canWander()) {
      const p = Math.min(1, (performance.now() - startedAt) / walkMs);
      const e = ease(p);
      await shell.setPosition(roundHalfUp(sx + (tx - sx) * e), roundHalfUp(sy + (ty - sy) * e));
      if (p >= 1) break;
      await this.wait(stepPauseMs);
    }
    wanderer.endWalk();
  }
}

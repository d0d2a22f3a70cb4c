import type { Shell, Unsubscribe } from '../shell/shell';

const settleMs = 220;
const safetyMs = 5000;

// The page's side of a native window drag: the moved subscription, the timer that ends the
// drag 220 ms after the window last moved (or 5000 ms after the subscription, when it never
// moves), and the hand-over to the window system. `onEnd` ends the drag for its owner.
export class WindowDrag {
  private endTimer: ReturnType<typeof setTimeout> | null = null;
  private subscription: Unsubscribe | null = null;
  // Grows with every stop, so a start still waiting on the shell can tell it is over.
  private generation = 0;
  private handoverRelease = false;

  constructor(
    private readonly shell: Shell,
    private readonly onEnd: () => void,
  ) {}

  // Any failure ends the drag at once.
  async begin(): Promise<void> {
    const drag = this.generation;
    try {
      const unsubscribe = await this.shell.onMoved(() => this.endAfter(settleMs));
      if (drag !== this.generation) {
        // Released while subscribing: the button is up, so there is nothing left to drag.
        unsubscribe();
        return;
      }
      this.subscription = unsubscribe;
      this.endAfter(safetyMs);
      this.handoverRelease = true;
      await this.shell.startDragging();
    } catch {
      if (drag === this.generation) this.onEnd();
    }
  }

  // The window system's drag takes the button away from the page, which never hears the real
  // release; a host may tell the page with a release of its own as it hands the drag over, and
  // that one must not end the drag it starts (it can arrive before or after the hand-over
  // answers). True for that first release only.
  takesRelease(): boolean {
    const taken = this.handoverRelease;
    this.handoverRelease = false;
    return taken;
  }

  // Later window moves no longer extend or restart anything.
  stop(): void {
    this.generation += 1;
    this.handoverRelease = false;
    if (this.endTimer !== null) clearTimeout(this.endTimer);
    this.endTimer = null;
    this.subscription?.();
    this.subscription = null;
  }

  private endAfter(ms: number): void {
    if (this.endTimer !== null) clearTimeout(this.endTimer);
    this.endTimer = setTimeout(() => this.onEnd(), ms);
  }
}

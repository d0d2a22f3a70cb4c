import type { Shell } from '../shell/shell';
import { logicalBounds, monitorAt, readMonitors, roundHalfUp } from './monitorGeometry';
import { stageSize } from './stage';

const marginPx = 8;

export interface WindowSize {
  width: number;
  height: number;
}

export function windowSizeFor(panelOpen: boolean, hasPack: boolean): WindowSize {
  if (!panelOpen) return { width: stageSize, height: stageSize };
  return { width: 260, height: hasPack ? 650 : 420 };
}

// The open panel's window never reaches past its monitor's margins, so that the panel's own
// scrolling brings every row and button into view; the stage always stays whole.
export function heightWithin(height: number, monitorHeight: number): number {
  return Math.max(stageSize, Math.min(height, Math.floor(monitorHeight - 2 * marginPx)));
}

// Sizes the window for the panel and, when it grows, keeps it inside its monitor: the
// monitor that holds the centre of the grown window, which also shortens a window too tall
// for it. A newer run supersedes an older one still waiting on the host: the older stops at
// its next answer, so quick toggles never leave the window at a stale size or place.
export class WindowFitter {
  private generation = 0;

  constructor(private readonly shell: Shell) {}

  async fit(panelOpen: boolean, hasPack: boolean): Promise<void> {
    const run = ++this.generation;
    const current = () => run === this.generation;
    const { shell } = this;
    const { width, height } = windowSizeFor(panelOpen, hasPack);
    try {
      await shell.setSize(width, height);
      if (!panelOpen || !current()) return;
      const position = await shell.outerPosition();
      if (!current()) return;
      const scale = await shell.scaleFactor();
      if (!current()) return;
      const monitors = await readMonitors(shell);
      if (!current()) return;
      const monitor = await monitorAt(
        shell,
        monitors,
        position.x + (width * scale) / 2,
        position.y + (height * scale) / 2,
      );
      if (!monitor || !current()) return;
      const bounds = logicalBounds(monitor, scale);
      const fitted = heightWithin(height, bounds.height);
      if (fitted !== height) {
        await shell.setSize(width, fitted);
        if (!current()) return;
      }
      const maxX = bounds.left + bounds.width - width - marginPx;
      const maxY = bounds.top + bounds.height - fitted - marginPx;
      const x = Math.max(bounds.left + marginPx, Math.min(position.x / scale, maxX));
      const y = Math.max(bounds.top + marginPx, Math.min(position.y / scale, maxY));
      await shell.setPosition(roundHalfUp(x), roundHalfUp(y));
    } catch {
      // A window that cannot be sized or placed stays as it is; nothing is retried.
    }
  }
}

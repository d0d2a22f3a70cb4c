import type { Shell } from '../shell/shell';
import { logicalBounds, monitorAt, monitorHolding, readMonitors, roundHalfUp } from './monitorGeometry';
import { stageSize } from './stage';

const marginPx = 8;
// The panel's own width, and its height under the stage with a pack and without one.
const panelWidth = 260;
const panelHeightWithPack = 650 - stageSize;
const panelHeightEmpty = 580 - stageSize;
// The open panel's window has this much room above the stage.
const stageTopWhenOpen = 4;

export interface WindowSize {
  width: number;
  height: number;
}

// The stage alone, or the stage over the panel, as wide as the wider of the two.
export function windowSizeFor(panelOpen: boolean, hasPack: boolean, stage = stageSize): WindowSize {
  if (!panelOpen) return { width: stage, height: stage };
  return { width: Math.max(panelWidth, stage), height: stage + (hasPack ? panelHeightWithPack : panelHeightEmpty) };
}

// The open panel's window never reaches past its monitor's margins, so that the panel's own
// scrolling brings every row and button into view; the stage always stays whole.
export function heightWithin(height: number, monitorHeight: number, stage = stageSize): number {
  return Math.max(stage, Math.min(height, Math.floor(monitorHeight - 2 * marginPx)));
}

export interface Layout {
  panelOpen: boolean;
  hasPack: boolean;
  stage: number;
}

// Where the stage's centre stands in a window laid out so: the stage is centred across the
// window and sits at its top, a little lower while the panel is open.
export function stageCentreIn(layout: Layout): { x: number; y: number } {
  const { width } = windowSizeFor(layout.panelOpen, layout.hasPack, layout.stage);
  return { x: width / 2, y: (layout.panelOpen ? stageTopWhenOpen : 0) + layout.stage / 2 };
}

// Sizes the window for the panel and the pet's size. When the panel opens, the window is kept
// inside its monitor: the monitor that holds the centre of the grown window, which also
// shortens a window too tall for it. When the pet's size changes, the pet keeps its centre
// where it was and is then kept inside its monitor the same way. A newer run supersedes an
// older one still waiting on the host: the older stops at its next answer, so quick toggles
// never leave the window at a stale size or place.
export class WindowFitter {
  private generation = 0;
  // The layout the window was last placed for. A run that a newer one supersedes never
  // placed the window, so the newer one keeps the centre from this layout, not from the one
  // the older run was making.
  private placedFor: Layout;

  // The window starts as the stage alone at 100 %.
  constructor(private readonly shell: Shell) {
    this.placedFor = { panelOpen: false, hasPack: false, stage: stageSize };
  }

  async fit(panelOpen: boolean, hasPack: boolean, stage = stageSize): Promise<void> {
    const run = ++this.generation;
    const current = () => run === this.generation;
    const { shell } = this;
    const before = this.placedFor;
    const after = { panelOpen, hasPack, stage };
    const resized = before.stage !== stage;
    const { width, height } = windowSizeFor(panelOpen, hasPack, stage);
    const readPlace = async () => ({ position: await shell.outerPosition(), scale: await shell.scaleFactor() });
    try {
      // A new stage keeps its centre from where the window stood before it changed size: a
      // window manager may push a grown window back onto the screen before its place is read.
      const placeBefore = resized ? await readPlace() : null;
      if (!current()) return;
      await shell.setSize(width, height);
      if (!current()) return;
      if (!panelOpen && !resized) {
        this.placedFor = after;
        return;
      }
      const { position, scale } = placeBefore ?? (await readPlace());
      if (!current()) return;
      let left = position.x / scale;
      let top = position.y / scale;
      if (resized) {
        const centreBefore = stageCentreIn(before);
        const centreAfter = stageCentreIn(after);
        left += centreBefore.x - centreAfter.x;
        top += centreBefore.y - centreAfter.y;
      }
      const monitors = await readMonitors(shell);
      if (!current()) return;
      // A pet near the foot of a monitor shorter than its neighbour grows a window whose centre
      // lies below every monitor; the monitor that holds the stage then holds the pet, where
      // the primary one may be another screen.
      const stageCentre = stageCentreIn(after);
      const monitor =
        monitorHolding(monitors, (left + width / 2) * scale, (top + height / 2) * scale) ??
        (await monitorAt(shell, monitors, (left + stageCentre.x) * scale, (top + stageCentre.y) * scale));
      if (!monitor || !current()) return;
      const bounds = logicalBounds(monitor, scale);
      const fitted = panelOpen ? heightWithin(height, bounds.height, stage) : height;
      if (fitted !== height) {
        await shell.setSize(width, fitted);
        if (!current()) return;
      }
      const maxX = bounds.left + bounds.width - width - marginPx;
      const maxY = bounds.top + bounds.height - fitted - marginPx;
      const x = Math.max(bounds.left + marginPx, Math.min(left, maxX));
      const y = Math.max(bounds.top + marginPx, Math.min(top, maxY));
      this.placedFor = after;
      await shell.setPosition(roundHalfUp(x), roundHalfUp(y));
    } catch {
      // A window that cannot be sized or placed stays as it is; nothing is retried.
    }
  }
}

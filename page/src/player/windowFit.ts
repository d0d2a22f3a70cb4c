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

// From this stage on (150 %) a panel under the stage would get too little of the monitor's
// height: it opens beside the stage where the monitor is wide enough.
export const besideFromStage = 336;

// The stage alone; the stage over the panel, as wide as the wider of the two; or the stage
// with the panel beside it, as tall as the taller of the two.
export function windowSizeFor(panelOpen: boolean, hasPack: boolean, stage = stageSize, beside = false): WindowSize {
  if (!panelOpen) return { width: stage, height: stage };
  const panelHeight = hasPack ? panelHeightWithPack : panelHeightEmpty;
  if (beside) return { width: stage + panelWidth, height: Math.max(stage + stageTopWhenOpen + marginPx, panelHeight) };
  return { width: Math.max(panelWidth, stage), height: stage + panelHeight };
}

// Whether the panel opens beside a stage this size on a monitor this wide (logical pixels).
export function panelBeside(stage: number, monitorWidth: number): boolean {
  return stage >= besideFromStage && stage + panelWidth + 2 * marginPx <= monitorWidth;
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
  beside?: boolean;
}

// Where the stage's centre stands in a window laid out so: the stage is centred across the
// window and sits at its top, a little lower while the panel is open; with the panel beside
// it, the stage stands at the window's left.
export function stageCentreIn(layout: Layout): { x: number; y: number } {
  const open = layout.panelOpen;
  const { width } = windowSizeFor(open, layout.hasPack, layout.stage, layout.beside);
  const x = open && layout.beside ? layout.stage / 2 : width / 2;
  return { x, y: (open ? stageTopWhenOpen : 0) + layout.stage / 2 };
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
    const resized = before.stage !== stage;
    const mayBeBeside = panelOpen && stage >= besideFromStage;
    const readPlace = async () => ({ position: await shell.outerPosition(), scale: await shell.scaleFactor() });
    try {
      // A new stage keeps its centre from where the window stood before it changed size: a
      // window manager may push a grown window back onto the screen before its place is read.
      const placeBefore = resized || mayBeBeside ? await readPlace() : null;
      if (!current()) return;
      const beside = mayBeBeside && placeBefore !== null && (await this.roomBeside(before, stage, placeBefore));
      if (!current()) return;
      const after = { panelOpen, hasPack, stage, beside };
      const { width, height } = windowSizeFor(panelOpen, hasPack, stage, beside);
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
      const fitted = panelOpen && !beside ? heightWithin(height, bounds.height, stage) : height;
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

  // The layout the window was last placed for, for whoever needs to find the stage in it.
  layout(): Readonly<Layout> {
    return this.placedFor;
  }

  // Whether the monitor that holds the stage now is wide enough for the panel beside it.
  private async roomBeside(
    before: Layout,
    stage: number,
    place: { position: { x: number; y: number }; scale: number },
  ): Promise<boolean> {
    const { position, scale } = place;
    const centre = stageCentreIn(before);
    const monitors = await readMonitors(this.shell);
    const monitor = await monitorAt(this.shell, monitors, position.x + centre.x * scale, position.y + centre.y * scale);
    return monitor !== null && panelBeside(stage, logicalBounds(monitor, scale).width);
  }
}

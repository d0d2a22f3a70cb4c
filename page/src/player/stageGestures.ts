import type { Shell } from '../shell/shell';
import { panelTurned } from './activityTransitions';
import { dragEnded, dragStarted, stageClicked, stagePressed } from './gestureTransitions';
import type { PlayerStore } from './playerStore';
import type { PagePoint } from './types';
import { WindowDrag } from './windowDrag';

const moveThresholdPx = 5;

// What the pointer does over the stage: a press that becomes a drag of the window once it
// moves far enough, a click, and the right click that opens or closes the panel.
export class StageGestures {
  private readonly drag: WindowDrag;

  constructor(
    shell: Shell,
    private readonly store: PlayerStore,
    private readonly random: () => number,
  ) {
    this.drag = new WindowDrag(shell, () => this.endDrag());
  }

  press(point: PagePoint): void {
    this.store.apply(stagePressed(point));
  }

  // A move without the primary button held can only follow a press released somewhere the
  // stage never heard of; that press is dropped, so no drag starts without the button down.
  move(point: PagePoint, primaryHeld: boolean): void {
    const { pressPoint } = this.store.getBookkeeping();
    if (pressPoint === null || this.store.getState().isDragging) return;
    if (!primaryHeld) {
      this.store.apply({ books: { pressPoint: null } });
      return;
    }
    if (Math.abs(point.x - pressPoint.x) > moveThresholdPx || Math.abs(point.y - pressPoint.y) > moveThresholdPx) {
      void this.startDrag();
    }
  }

  async startDrag(): Promise<void> {
    if (this.store.getState().isDragging) return;
    this.store.apply(dragStarted(Date.now()));
    await this.drag.begin();
  }

  // A release or cancel over the stage ends the gesture, except the one that comes with the
  // hand-over of a drag to the window system.
  release(): void {
    if (this.store.getState().isDragging && this.drag.takesRelease()) return;
    this.endDrag();
  }

  endDrag(): void {
    this.drag.stop();
    this.store.apply(dragEnded(Date.now()));
  }

  click(): void {
    this.store.apply(stageClicked(this.store.getState(), this.store.getBookkeeping(), Date.now(), this.random));
  }

  contextMenu(): void {
    this.store.apply(panelTurned(!this.store.getState().panelOpen, Date.now()));
  }

  stop(): void {
    this.drag.stop();
  }
}

import type { PlayerState } from './types';

// The square the pet lives in at 100 %, in logical pixels; the window is this size while the
// panel is closed.
export const stageSize = 224;
// The character's box at 100 %, and its inset from the stage's corner.
const spriteBoxSize = 160;
const spriteInset = 32;

export interface StageGeometry {
  stage: number;
  box: number;
  inset: number;
}

// Every part of the stage scales with the pet's size; the sizes offered keep each one whole.
export function stageGeometryAt(petSizePercent: number): StageGeometry {
  const scaled = (length: number) => Math.round((length * petSizePercent) / 100);
  return { stage: scaled(stageSize), box: scaled(spriteBoxSize), inset: scaled(spriteInset) };
}

// While no pack is loaded and the panel is closed there is no character to show: the stage
// shrinks to a small badge that shows where the pet is and takes the right click that opens
// the panel again, so that no invisible square is left taking clicks on the desktop. The pack
// of the last run, still on its way at start, keeps the stage its size meanwhile.
export const placeholderSize = 72;

export function showsPlaceholder(
  state: Pick<PlayerState, 'currentPack' | 'panelOpen' | 'restoringPack' | 'packReading'>,
): boolean {
  // A pack still on its way after a while (a share that stopped answering) shows the badge too,
  // so the user sees where to right-click to read what it waits for.
  const waiting = state.restoringPack && state.packReading === '';
  return state.currentPack === null && !state.panelOpen && !waiting;
}

export function shownStageGeometry(petSizePercent: number, placeholder: boolean): StageGeometry {
  if (placeholder) return { stage: placeholderSize, box: placeholderSize, inset: 0 };
  return stageGeometryAt(petSizePercent);
}

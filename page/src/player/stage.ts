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

import type { Page } from 'playwright-core';
import { decodePng, pixelAt } from './png';

// Freezes every animation of the sprite box at `ms` after its start and waits for the frame
// to be painted, so that a screenshot shows what the renderer shows at that moment.
export async function freezeSpriteAt(page: Page, ms: number): Promise<void> {
  await page.evaluate(async (time) => {
    const box = document.querySelector('.sprite');
    if (!box) throw new Error('no sprite box');
    for (const animation of box.getAnimations()) {
      animation.pause();
      animation.currentTime = time;
    }
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  }, ms);
}

// The colour painted at a point of the viewport.
export async function colourAt(page: Page, x: number, y: number): Promise<[number, number, number]> {
  const image = decodePng(await page.screenshot({ clip: { x, y, width: 1, height: 1 } }));
  const [r, g, b] = pixelAt(image, 0, 0);
  return [r, g, b];
}

// Points inside the sprite box (at 32..192 of the stage) on the left and right half of the
// frame shown, away from the frame's edges and the shadow.
export const leftHalfPoint = { x: 32 + 40, y: 32 + 80 };
export const rightHalfPoint = { x: 32 + 120, y: 32 + 80 };

import { afterEach, describe, expect, it } from 'vitest';
import { frameColour, packFixture, sheets } from './support/packFixture';
import { openPlayerPage, type PlayerPage } from './support/playerPage';
import { colourAt, freezeSpriteAt, leftHalfPoint, rightHalfPoint } from './support/spriteProbe';

const packPath = '/packs/test.lumopack.zip';
const lastPack = { 'lumo-pet-player.last-pack-path': packPath };

function halved([r, g, b]: readonly [number, number, number]) {
  return [r >> 1, g >> 1, b >> 1];
}

function near(actual: number[], expected: readonly number[]) {
  return actual.every((value, i) => Math.abs(value - expected[i]!) <= 3);
}

let player: PlayerPage | undefined;
afterEach(async () => {
  await player?.close();
  player = undefined;
});

describe('the sprite in Chromium', () => {
  it('shows each frame of a looping sheet for a sixteenth of its cycle', async () => {
    player = await openPlayerPage({
      storage: lastPack,
      shell: { packs: { [packPath]: packFixture() } },
      fakeClock: true,
    });
    const { page } = player;
    await expect.poll(() => page.locator('.stage').getAttribute('aria-label')).toBe('測試角色 桌面夥伴');
    const cycle = 3200;
    const frameMs = cycle / 16;
    for (const [frame, offset] of [
      [0, 1],
      [1, 1],
      [4, frameMs - 1],
      [6, 1],
      [11, frameMs / 2],
      [15, frameMs - 1],
      [16, 1],
    ] as const) {
      await freezeSpriteAt(page, frame * frameMs + offset);
      const shown = await colourAt(page, rightHalfPoint.x, rightHalfPoint.y);
      expect(near(shown, frameColour(sheets.idle, frame % 16)), `frame ${frame} at +${offset} ms: ${shown}`).toBe(true);
    }
  });

  it('holds the last frame of a one-shot action after its cycle', async () => {
    player = await openPlayerPage({
      storage: lastPack,
      shell: { packs: { [packPath]: packFixture() } },
      fakeClock: true,
    });
    const { page } = player;
    await expect.poll(() => page.locator('.stage').getAttribute('aria-label')).toBe('測試角色 桌面夥伴');
    await page.locator('.stage').click({ button: 'right' });
    await page.getByRole('button', { name: '播放' }).first().click();
    await expect
      .poll(() => page.locator('.sprite').getAttribute('class'))
      .toBe('sprite sprite-custom-action sprite-once');
    for (const [time, frame] of [
      [1, 0],
      [125 * 5 + 1, 5],
      [125 * 15 + 1, 15],
      [2600, 15],
    ] as const) {
      await freezeSpriteAt(page, time);
      const shown = await colourAt(page, rightHalfPoint.x, rightHalfPoint.y);
      expect(near(shown, frameColour(sheets.wave, frame)), `at ${time} ms: ${shown}`).toBe(true);
    }
  });

  it('mirrors the walking sheet while walking left', async () => {
    player = await openPlayerPage({
      storage: lastPack,
      shell: { packs: { [packPath]: packFixture() }, position: { x: 1042, y: 300 } },
      fakeClock: true,
    });
    const { page } = player;
    await expect.poll(() => page.locator('.stage').getAttribute('aria-label')).toBe('測試角色 桌面夥伴');
    await page.clock.runFor(10000);
    await expect.poll(() => page.locator('.sprite').getAttribute('class')).toBe('sprite sprite-walking');
    await freezeSpriteAt(page, 1);
    const colour = frameColour(sheets.walking, 0);
    expect(near(await colourAt(page, rightHalfPoint.x, rightHalfPoint.y), halved(colour))).toBe(true);
    expect(near(await colourAt(page, leftHalfPoint.x, leftHalfPoint.y), colour)).toBe(true);
    const moved = await player.shell((shell) => shell.callsOf('setPosition').length);
    expect(moved).toBeGreaterThan(0);
  });
});

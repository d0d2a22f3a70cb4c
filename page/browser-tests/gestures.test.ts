import { afterEach, describe, expect, it } from 'vitest';
import { packFixture } from './support/packFixture';
import { openPlayerPage, type PlayerPage } from './support/playerPage';

const packPath = '/packs/test.lumopack.zip';

let player: PlayerPage | undefined;
afterEach(async () => {
  await player?.close();
  player = undefined;
});

async function openWithPack() {
  player = await openPlayerPage({
    storage: { 'lumo-pet-player.last-pack-path': packPath, 'lumo-pet-player.settings.v1': '{"wander":false}' },
    shell: { packs: { [packPath]: packFixture() }, position: { x: 300, y: 200 } },
    fakeClock: true,
  });
  const { page } = player;
  await expect.poll(() => page.locator('.sprite').getAttribute('class')).toBe('sprite sprite-idle');
  // From here on the page's timers run only when the test moves its clock.
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  return player;
}

function spriteClass(page: PlayerPage['page']) {
  return page.locator('.sprite').getAttribute('class');
}

describe('pointer gestures in Chromium', () => {
  it('drags after a move of more than 5 px and ends 220 ms after the window last moved', async () => {
    const { page, shell } = await openWithPack();
    await page.mouse.move(112, 112);
    await page.mouse.down();
    await page.mouse.move(117, 117);
    expect(await shell((s) => s.callsOf('onMoved').length)).toBe(0);
    await page.mouse.move(118, 112);
    await expect
      .poll(() =>
        shell((s) => s.calls.map((call) => call.service).filter((n) => n === 'onMoved' || n === 'startDragging')),
      )
      .toEqual(['onMoved', 'startDragging']);
    expect(await spriteClass(page)).toBe('sprite sprite-dragging');
    await shell((s) => s.emitMoved(310, 200));
    await page.clock.runFor(219);
    expect(await spriteClass(page)).toBe('sprite sprite-dragging');
    await page.clock.runFor(1);
    await expect.poll(() => spriteClass(page)).toBe('sprite sprite-idle');
    await page.mouse.up();
  });

  it('drops a press released outside the stage, so a later move without the button drags nothing', async () => {
    const { page, shell } = await openWithPack();
    await page.mouse.move(221, 100);
    await page.mouse.down();
    await page.mouse.move(226, 100);
    await page.mouse.up();
    await page.mouse.move(150, 100);
    await page.mouse.move(100, 160);
    expect(await shell((s) => s.callsOf('onMoved').length)).toBe(0);
    expect(await spriteClass(page)).toBe('sprite sprite-idle');
  });

  it('opens the panel on a right click and grows the window for it', async () => {
    const { page, shell } = await openWithPack();
    await page.mouse.click(112, 112, { button: 'right' });
    await expect.poll(() => page.locator('.player').getAttribute('class')).toBe('player player-open');
    await expect.poll(() => shell((s) => s.callsOf('setSize').at(-1))).toEqual([260, 650]);
    const stage = await page.locator('.stage').boundingBox();
    expect(stage).toEqual({ x: 18, y: 4, width: 224, height: 224 });
  });
});

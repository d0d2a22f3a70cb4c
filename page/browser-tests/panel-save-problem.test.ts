import { join } from 'node:path';
import { afterEach, expect, it } from 'vitest';
import { packFixture } from './support/packFixture';
import { openPlayerPage, type PlayerPage } from './support/playerPage';

// A change that cannot be kept is said at the top of the panel, and the line stays in view
// while the panel scrolls: the switch the user just turned usually lies further down. With
// LUMO_PANEL_SCREENSHOTS set to a folder, the scrolled panel is left there as a picture.

const packPath = '/packs/panel.lumopack.zip';

let player: PlayerPage | undefined;
afterEach(async () => {
  await player?.close();
  player = undefined;
});

it('keeps the line about an unkept change in view, under the heading, wherever the panel is scrolled', async () => {
  player = await openPlayerPage({
    viewport: { width: 260, height: 650 },
    storage: { 'lumo-pet-player.last-pack-path': packPath },
    shell: { packs: { [packPath]: packFixture() }, failures: { saveRecord: '磁碟是唯讀的' } },
  });
  const { page } = player;
  await expect.poll(() => page.locator('.stage').getAttribute('aria-label')).not.toBeNull();
  await page.locator('.stage').click({ button: 'right' });
  const panel = page.locator('.panel');
  await panel.waitFor();
  const walking = page.getByRole('checkbox', { name: /自動漫步/ });
  await walking.click();
  const line = page.getByRole('status');
  await expect.poll(() => line.textContent()).toContain('磁碟是唯讀的');

  const boxes = () =>
    page.evaluate(() => {
      const edges = (selector: string) => {
        const { top, bottom } = document.querySelector(selector)!.getBoundingClientRect();
        return { top, bottom };
      };
      const panelElement = document.querySelector('.panel')!;
      const panelTop = panelElement.getBoundingClientRect().top + panelElement.clientTop;
      return {
        panel: { top: panelTop, bottom: panelTop + panelElement.clientHeight },
        heading: edges('.panel-heading'),
        line: edges('.save-problem'),
      };
    });
  const unscrolled = await boxes();
  expect(unscrolled.line.top).toBeGreaterThanOrEqual(unscrolled.heading.bottom);

  const scrolled = await panel.evaluate((element) => {
    element.scrollTop = element.scrollHeight;
    return element.scrollTop;
  });
  expect(scrolled).toBeGreaterThan(0);
  const folder = process.env.LUMO_PANEL_SCREENSHOTS;
  if (folder) await page.screenshot({ path: join(folder, 'panel-save-problem-scrolled.png') });
  const after = await boxes();
  expect(after.line.top).toBeGreaterThanOrEqual(after.panel.top);
  expect(after.line.bottom).toBeLessThanOrEqual(after.panel.bottom);
  // Still readable: whatever scrolls beneath the line does not show through it.
  expect(await line.evaluate((element) => getComputedStyle(element).backgroundColor)).toBe('rgb(24, 34, 28)');
});

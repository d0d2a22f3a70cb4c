import { afterEach, describe, expect, it } from 'vitest';
import { customAction, packFixture } from './support/packFixture';
import { openPlayerPage, type PlayerPage } from './support/playerPage';

// Opening and closing the panel in a real Chromium, which, unlike WebKit, counts the page's
// nodes and listeners after a collection on request.

const packPath = '/packs/toggles.lumopack.zip';

let player: PlayerPage | undefined;
afterEach(async () => {
  await player?.close();
  player = undefined;
});

async function openWithPack() {
  player = await openPlayerPage({
    storage: { 'lumo-pet-player.last-pack-path': packPath, 'lumo-pet-player.settings.v1': '{"wander":false}' },
    shell: { packs: { [packPath]: packFixture({ custom_actions: [customAction(), customAction({ id: 'spin' })] }) } },
  });
  await expect.poll(() => player!.page.locator('.stage').getAttribute('aria-label')).not.toBeNull();
  return player;
}

describe('opening and closing the panel', () => {
  it('builds the panel once, and forty toggles leave no node or listener behind', async () => {
    const { page, context } = await openWithPack();
    const cdp = await context.newCDPSession(page);
    const counts = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      const { nodes, jsEventListeners } = await cdp.send('Memory.getDOMCounters');
      return { nodes, jsEventListeners };
    };
    const open = async () => {
      await page.locator('.stage').click({ button: 'right' });
      await page.locator('.panel').waitFor({ state: 'visible' });
    };
    const close = async () => {
      await page.locator('.stage').click({ button: 'right' });
      await page.locator('.panel').waitFor({ state: 'hidden' });
    };
    const toggle = async () => {
      await open();
      await close();
    };
    await open();
    await page.locator('.panel').evaluate((panel) => panel.setAttribute('data-first-build', ''));
    await close();
    const before = await counts();
    for (let i = 0; i < 40; i++) await toggle();
    expect(await counts()).toEqual(before);
    expect(await page.locator('.panel[data-first-build]').count()).toBe(1);
  }, 120_000);

  it('leaves nothing of the closed panel to see, to press or to reach with the keyboard', async () => {
    const { page } = await openWithPack();
    await page.locator('.stage').click({ button: 'right' });
    await page.getByRole('button', { name: '更換角色包' }).focus();
    await page.locator('.stage').click({ button: 'right' });
    await page.locator('.panel').waitFor({ state: 'hidden' });
    expect(await page.getByRole('button').count()).toBe(0);
    const focusedInPanel = () => page.evaluate(() => document.activeElement?.closest('.panel') != null);
    expect(await focusedInPanel()).toBe(false);
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      expect(await focusedInPanel()).toBe(false);
    }
    await page.keyboard.press('Enter');
    await page.keyboard.press('Space');
    expect(await player!.shell((shell) => shell.callsOf('openFileDialog').length)).toBe(0);
  }, 60_000);
});

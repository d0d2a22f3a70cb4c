import type { Locator, Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { customAction, packFixture } from './support/packFixture';
import { openPlayerPage, type PlayerPage } from './support/playerPage';

// The dropdown list in a real Chromium: where it opens against the window, how it follows its
// button, and the presses and keys that choose.

const packPath = '/packs/panel.lumopack.zip';
const actions = [customAction(), customAction({ id: 'spin', display_name: '轉圈圈' })];

interface Box {
  top: number;
  bottom: number;
  left: number;
  right: number;
  width: number;
  height: number;
}

let player: PlayerPage | undefined;
afterEach(async () => {
  await player?.close();
  player = undefined;
});

async function openPanelWithPack(viewport = { width: 260, height: 650 }): Promise<Page> {
  player = await openPlayerPage({
    viewport,
    storage: { 'lumo-pet-player.last-pack-path': packPath },
    shell: { packs: { [packPath]: packFixture({ custom_actions: actions }) } },
  });
  const { page } = player;
  await expect.poll(() => page.locator('.stage').getAttribute('aria-label')).toBe('測試角色 桌面夥伴');
  await page.locator('.stage').click({ button: 'right' });
  await page.locator('.panel').waitFor();
  return page;
}

function box(locator: Locator): Promise<Box> {
  return locator.evaluate((element) => {
    const { top, bottom, left, right, width, height } = element.getBoundingClientRect();
    return { top, bottom, left, right, width, height };
  });
}

async function scrollPanelTo(page: Page, y: number) {
  await page.locator('.panel').evaluate((panel, top) => {
    panel.scrollTop = top;
  }, y);
}

const listbox = (page: Page) => page.getByRole('listbox');
const sleepDelay = (page: Page) => page.getByRole('combobox', { name: '閒置多久後睡著' });
const waveIdle = (page: Page) => page.getByRole('combobox', { name: '揮手 閒置多久後播放' });

describe('the dropdown list placement', () => {
  it('opens above when the room below is short, and below once scrolled up, following its button', async () => {
    const page = await openPanelWithPack();
    const button = sleepDelay(page);

    // Four options: an expected height of 136, so 144 are needed on a side.
    const near = await box(button);
    expect(650 - near.bottom).toBeLessThan(144);
    expect(near.top).toBeGreaterThan(144);
    await button.click();
    const above = await box(listbox(page));
    expect(above.top).toBe(near.top - 136 - 4);
    expect(above.width).toBe(112);
    // The button ends 21 from the right edge; the list is wider and stops 8 from it.
    expect(above.right).toBe(260 - 8);
    await page.keyboard.press('Escape');

    await scrollPanelTo(page, 200);
    const scrolled = await box(button);
    expect(650 - scrolled.bottom).toBeGreaterThanOrEqual(144);
    await button.click();
    expect((await box(listbox(page))).top).toBe(scrolled.bottom + 4);

    await page.locator('.panel').hover();
    await page.mouse.wheel(0, 60);
    await expect.poll(async () => (await box(button)).bottom).toBeLessThan(scrolled.bottom - 30);
    await expect.poll(async () => (await box(listbox(page))).top - (await box(button)).bottom).toBe(4);
    expect(await listbox(page).isVisible()).toBe(true);
  });

  it('opens a six-option list above a button low in the window, above everything else', async () => {
    const page = await openPanelWithPack();
    const button = waveIdle(page);
    await button.evaluate((element) => element.scrollIntoView({ block: 'end' }));
    const low = await box(button);
    expect(650 - low.bottom).toBeLessThan(208);
    await button.click();
    const list = await box(listbox(page));
    expect(list.top).toBe(low.top - 200 - 4);
    expect(list.left).toBe(low.left);
    expect(list.width).toBe(112);
    const onTop = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.getAttribute('role'), {
      x: list.left + list.width / 2,
      y: list.top + 20,
    });
    expect(onTop).toBe('option');
  });

  it.each([
    { viewportWidth: 120, width: 104 },
    { viewportWidth: 100, width: 96 },
  ])(
    'keeps a $width wide list 8 from the left edge of a window $viewportWidth wide',
    async ({ viewportWidth, width }) => {
      const page = await openPanelWithPack();
      await scrollPanelTo(page, 200);
      await sleepDelay(page).click();
      await page.setViewportSize({ width: viewportWidth, height: 650 });
      await expect.poll(async () => (await box(listbox(page))).width).toBe(width);
      expect((await box(listbox(page))).left).toBe(8);
    },
  );

  it('scrolls the highlighted option into view with the least movement', async () => {
    const page = await openPanelWithPack();
    await scrollPanelTo(page, 200);
    await sleepDelay(page).click();
    await page.setViewportSize({ width: 260, height: 90 });
    const list = listbox(page);
    await expect.poll(async () => (await box(list)).height).toBe(80);
    const view = () =>
      list.evaluate((element) => {
        const active = element.querySelector<HTMLElement>('.is-active')!;
        return {
          scrollTop: element.scrollTop,
          clientHeight: element.clientHeight,
          top: active.offsetTop,
          bottom: active.offsetTop + active.offsetHeight,
        };
      });

    await page.keyboard.press('End');
    const atEnd = await view();
    expect(atEnd.scrollTop).toBe(atEnd.bottom - atEnd.clientHeight);
    await page.keyboard.press('ArrowUp');
    expect((await view()).scrollTop).toBe(atEnd.scrollTop);
    await page.keyboard.press('Home');
    const atHome = await view();
    expect(atHome.scrollTop).toBe(atHome.top);
    await page.keyboard.press('ArrowDown');
    expect((await view()).scrollTop).toBe(atHome.scrollTop);

    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await expect.poll(() => list.count()).toBe(0);
    await page.keyboard.press('Enter');
    await expect.poll(() => list.count()).toBe(1);
    const reopened = await view();
    expect(reopened.scrollTop).toBe(reopened.bottom - reopened.clientHeight);
  });
});

describe('choosing in the dropdown', () => {
  it('chooses with the keyboard without the button clicking itself open again', async () => {
    const page = await openPanelWithPack();
    await scrollPanelTo(page, 200);
    const button = sleepDelay(page);
    await button.focus();

    await page.keyboard.press('Enter');
    await expect.poll(() => button.getAttribute('aria-expanded')).toBe('true');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect.poll(() => button.textContent()).toBe('3 分鐘');
    expect(await button.getAttribute('aria-expanded')).toBe('false');
    expect(await listbox(page).count()).toBe(0);

    await page.keyboard.press(' ');
    await expect.poll(() => button.getAttribute('aria-expanded')).toBe('true');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press(' ');
    await expect.poll(() => button.textContent()).toBe('10 分鐘');
    expect(await button.getAttribute('aria-expanded')).toBe('false');

    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('lumo-pet-player.settings.v1')!));
    expect(stored.sleepAfterMinutes).toBe(10);
  });

  it('chooses the pressed option, and a press outside closes without choosing', async () => {
    const page = await openPanelWithPack();
    const button = waveIdle(page);
    await button.evaluate((element) => element.scrollIntoView({ block: 'center' }));
    await button.click();
    await page.getByRole('option', { name: '10 分鐘' }).click();
    await expect.poll(() => button.textContent()).toBe('10 分鐘');
    expect(await listbox(page).count()).toBe(0);

    await button.click();
    await page.getByRole('option', { name: '20 分鐘' }).hover();
    await page.locator('.custom-action-heading').click();
    expect(await listbox(page).count()).toBe(0);
    expect(await button.textContent()).toBe('10 分鐘');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('lumo-pet-player.settings.v1')!));
    expect(stored.actionTriggers.wave).toEqual({ onClick: false, idleAfterMinutes: 10, randomEveryMinutes: 0 });
  });
});

import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { customAction, packFixture } from './support/packFixture';
import { openPlayerPage, type PlayerPage } from './support/playerPage';

// The panel's frame in a real Chromium, at the two window sizes it is shown in. With
// LUMO_PANEL_SCREENSHOTS set to a folder, each case also leaves a picture there.

const packPath = '/packs/panel.lumopack.zip';
const longError = '角色包格式錯誤：sprites/an-extremely-long-entry-name-without-any-spaces-that-must-wrap-anywhere.png';
const screenshotFolder = process.env.LUMO_PANEL_SCREENSHOTS;

let player: PlayerPage | undefined;
afterEach(async () => {
  await player?.close();
  player = undefined;
});

async function openPanel(
  withPack: boolean,
  height: number,
  displayName = '測試角色',
  sized?: { width: number; petSizePercent: number },
): Promise<Page> {
  const pack = packFixture({
    display_name: displayName,
    sleeping: null,
    custom_actions: [
      customAction(),
      customAction({ id: 'spin', display_name: '轉圈圈轉圈圈轉圈圈轉圈圈轉圈圈轉圈圈' }),
    ],
  });
  const settings: Record<string, string> = sized
    ? { 'lumo-pet-player.settings.v1': JSON.stringify({ petSizePercent: sized.petSizePercent }) }
    : {};
  player = await openPlayerPage({
    viewport: { width: sized?.width ?? 260, height },
    storage: { 'lumo-pet-player.last-pack-path': packPath, ...settings },
    shell: { packs: { [packPath]: withPack ? pack : { error: longError } } },
  });
  const { page } = player;
  if (withPack) {
    await expect.poll(() => page.locator('.stage').getAttribute('aria-label')).not.toBeNull();
    await page.locator('.stage').click({ button: 'right' });
  }
  await page.locator('.panel').waitFor();
  await page.locator('.panel-hint').waitFor();
  return page;
}

async function screenshot(page: Page, name: string) {
  if (screenshotFolder) await page.screenshot({ path: join(screenshotFolder, `panel-${name}.png`) });
}

describe('the panel inside the window', () => {
  it.each([
    { withPack: true, height: 650, name: 'pack-650' },
    { withPack: true, height: 420, name: 'pack-420' },
    { withPack: false, height: 650, name: 'empty-650' },
    { withPack: false, height: 420, name: 'empty-420' },
  ])('lets every row and the hint be scrolled into view ($name)', async ({ withPack, height, name }) => {
    const page = await openPanel(withPack, height);
    await screenshot(page, name);
    const panel = page.locator('.panel');
    const frame = await panel.evaluate((element) => {
      const { top, bottom, left, width } = element.getBoundingClientRect();
      const blur = getComputedStyle(element).backdropFilter;
      return { top, bottom, left, width, blur, scrollWidth: element.scrollWidth, clientWidth: element.clientWidth };
    });
    expect(frame).toMatchObject({ top: 228, left: 6, width: 248, blur: 'blur(16px)' });
    expect(frame.bottom).toBeLessThanOrEqual(height - 8);
    expect(frame.scrollWidth).toBe(frame.clientWidth);

    const scrolls = await panel.evaluate((element) => {
      element.scrollTop = element.scrollHeight;
      return element.scrollTop > 0;
    });
    const [panelBox, hintBox] = await Promise.all([panel.boundingBox(), page.locator('.panel-hint').boundingBox()]);
    expect(hintBox!.y + hintBox!.height).toBeLessThanOrEqual(panelBox!.y + panelBox!.height);
    expect(hintBox!.y).toBeGreaterThanOrEqual(panelBox!.y);
    if (!withPack) {
      const alert = page.getByRole('alert');
      expect(await alert.textContent()).toBe(longError);
      expect(await alert.evaluate((element) => element.scrollWidth <= element.clientWidth)).toBe(true);
    }
    if (scrolls) await screenshot(page, `${name}-end`);
  });

  it.each([
    { petSizePercent: 200, width: 448, height: 784, stage: { left: 0, top: 4, side: 448 }, panelLeft: 100 },
    { petSizePercent: 50, width: 260, height: 538, stage: { left: 74, top: 4, side: 112 }, panelLeft: 6 },
  ])('at $petSizePercent %, puts the panel under the stage, both centred', async (size) => {
    const page = await openPanel(true, size.height, undefined, size);
    await screenshot(page, `pack-${size.petSizePercent}`);
    const box = (selector: string) =>
      page.locator(selector).evaluate((element) => {
        const { left, top, width, height, bottom } = element.getBoundingClientRect();
        return { left, top, width, height, bottom };
      });
    const stage = await box('.stage');
    expect(stage).toMatchObject({
      left: size.stage.left,
      top: size.stage.top,
      width: size.stage.side,
      height: size.stage.side,
    });
    const panel = await box('.panel');
    expect(panel).toMatchObject({ left: size.panelLeft, top: size.stage.top + size.stage.side, width: 248 });
    expect(panel.bottom).toBeLessThanOrEqual(size.height - 8);
    const sprite = await box('.sprite');
    expect(sprite).toMatchObject({ width: (size.stage.side * 5) / 7, height: (size.stage.side * 5) / 7 });
    await page.locator('.panel').evaluate((element) => {
      element.scrollTop = element.scrollHeight;
    });
    const [panelBox, hintBox] = await Promise.all([
      page.locator('.panel').boundingBox(),
      page.locator('.panel-hint').boundingBox(),
    ]);
    expect(hintBox!.y + hintBox!.height).toBeLessThanOrEqual(panelBox!.y + panelBox!.height);
  });

  it('at 200 % in a window wide enough, puts the panel beside the stage, both at the top', async () => {
    const page = await openPanel(true, 460, undefined, { width: 708, petSizePercent: 200 });
    await screenshot(page, 'pack-200-beside');
    const box = (selector: string) =>
      page.locator(selector).evaluate((element) => {
        const { left, top, width, bottom } = element.getBoundingClientRect();
        return { left, top, width, bottom };
      });
    expect(await box('.stage')).toMatchObject({ left: 0, top: 4, width: 448 });
    const panel = await box('.panel');
    expect(panel).toMatchObject({ left: 448 + 6, top: 4, width: 248 });
    expect(panel.bottom).toBeLessThanOrEqual(460 - 8);
    // Most of the rows show without scrolling: the panel has the window's height.
    expect(panel.bottom - panel.top).toBeGreaterThanOrEqual(420);
    await page.locator('.panel').evaluate((element) => {
      element.scrollTop = element.scrollHeight;
    });
    const [panelBox, hintBox] = await Promise.all([
      page.locator('.panel').boundingBox(),
      page.locator('.panel-hint').boundingBox(),
    ]);
    expect(hintBox!.y + hintBox!.height).toBeLessThanOrEqual(panelBox!.y + panelBox!.height);
  });

  it('gives its controls their sizes', async () => {
    const page = await openPanel(true, 650);
    const size = (selector: string) =>
      page
        .locator(selector)
        .first()
        .evaluate((element) => {
          const { width, height } = element.getBoundingClientRect();
          return { width, height };
        });
    expect(await size('.icon-button')).toEqual({ width: 27, height: 27 });
    expect(await size('.setting-row input[type="checkbox"]')).toEqual({ width: 16, height: 16 });
    expect(await size('.action-trigger-row input[type="checkbox"]')).toEqual({ width: 15, height: 15 });
    expect((await size('.action-trigger-row .setting-select')).width).toBe(112);
    expect((await size('.sub-setting .setting-select')).width).toBeGreaterThanOrEqual(84);
    expect((await size('.setting-select')).height).toBeGreaterThanOrEqual(28);
    expect((await size('.setting-row')).height).toBeGreaterThanOrEqual(47);
    expect((await size('.sub-setting')).height).toBeGreaterThanOrEqual(39);
    expect((await size('.secondary-button')).height).toBeGreaterThanOrEqual(34);
    expect((await size('.exit-button')).width).toBe(248 - 2 * 15);
  });

  it('cuts long names with an ellipsis', async () => {
    const page = await openPanel(true, 650, '一個名字非常非常非常非常非常非常非常長的角色包');
    for (const selector of ['.panel-title', '.custom-action-row:nth-of-type(3) .custom-action-name']) {
      const cut = await page.locator(selector).evaluate((element) => ({
        width: element.getBoundingClientRect().width,
        overflowing: element.scrollWidth > element.clientWidth,
        ellipsis: getComputedStyle(element).textOverflow,
      }));
      expect(cut.overflowing, selector).toBe(true);
      expect(cut.ellipsis, selector).toBe('ellipsis');
      expect(cut.width, selector).toBeLessThanOrEqual(190);
    }
  });

  it('shows the sprite rows a pack lacks dimmed, with the dropdown open in the picture', async () => {
    const page = await openPanel(true, 650);
    const row = page.locator('.setting-row', { hasText: '閒置時播放 sleeping' });
    expect(await row.evaluate((element) => getComputedStyle(element).opacity)).toBe('0.56');
    expect(await row.locator('input').isDisabled()).toBe(true);
    expect(await page.getByRole('combobox', { name: '閒置多久後睡著' }).isDisabled()).toBe(true);
    const idle = page.getByRole('combobox', { name: '揮手 閒置多久後播放' });
    await idle.evaluate((element) => element.scrollIntoView({ block: 'center' }));
    await idle.click();
    await page.getByRole('option', { name: '5 分鐘' }).hover();
    await screenshot(page, 'dropdown-650');
    expect(await page.getByRole('listbox').isVisible()).toBe(true);
  });

  it('shows the hand where a press does something and the arrow where it cannot', async () => {
    const page = await openPanel(true, 650);
    const look = (selector: string, property: string) =>
      page
        .locator(selector)
        .first()
        .evaluate((element, name) => getComputedStyle(element).getPropertyValue(name), property);
    const cases: Array<[string, string, string]> = [
      ['.setting-row:not(.setting-disabled)', 'cursor', 'pointer'],
      ['.setting-row:not(.setting-disabled) input', 'cursor', 'pointer'],
      ['.setting-disabled', 'cursor', 'default'],
      ['.speed-slider', 'cursor', 'pointer'],
      ['.icon-button', 'cursor', 'pointer'],
      ['.secondary-button', 'cursor', 'pointer'],
      ['.text-button', 'cursor', 'pointer'],
      ['.sub-setting .setting-select', 'cursor', 'not-allowed'],
      ['.sub-setting .setting-select', 'opacity', '0.56'],
      ['.action-trigger-row .setting-select', 'cursor', 'pointer'],
      ['.action-trigger-row .setting-select', 'color', 'rgb(185, 197, 186)'],
    ];
    for (const [selector, property, value] of cases) {
      expect(await look(selector, property), `${selector} ${property}`).toBe(value);
    }

    await page.getByRole('checkbox', { name: /自動漫步/ }).click();
    expect(await page.getByRole('slider', { name: '漫步速度' }).isDisabled()).toBe(true);
    expect(await look('.speed-slider', 'cursor')).toBe('default');
    expect(await look('.speed-slider', 'opacity')).toBe('0.55');

    const select = page.locator('.action-trigger-row .setting-select').first();
    await select.evaluate((element) => element.scrollIntoView({ block: 'center' }));
    await select.hover();
    await expect
      .poll(() => select.evaluate((element) => getComputedStyle(element).backgroundColor))
      .toBe('rgb(48, 65, 53)');
  });
});

// Where an element stands against the part of the panel the window shows.
async function placeInPanel(page: Page, selector: string) {
  return page.locator(selector).evaluate((element) => {
    const panel = element.closest('.panel')!.getBoundingClientRect();
    const box = element.getBoundingClientRect();
    const viewTop = Math.max(0, panel.top);
    const viewBottom = Math.min(innerHeight, panel.bottom);
    return {
      inView: box.top >= viewTop && box.bottom <= viewBottom,
      box: [box.top, box.bottom],
      view: [viewTop, viewBottom],
      focus: document.activeElement?.tagName,
    };
  });
}

describe('a failed load in the panel', () => {
  const deletedPath = '/packs/deleted.lumopack.zip';
  const missing = '找不到 LumoPack 檔案，請重新匯入。';

  it.each([
    { label: 'in a window already at the panel size', first: { width: 260, height: 420 } },
    { label: 'in a window that grows to the panel size after the panel shows', first: { width: 224, height: 224 } },
  ])('shows the text with the import button after a start from a deleted file, $label', async ({ first }) => {
    player = await openPlayerPage({
      viewport: first,
      storage: { 'lumo-pet-player.last-pack-path': deletedPath },
      shell: { packs: { [deletedPath]: { error: missing } } },
    });
    const { page } = player;
    // In the closed pet's window the card is not drawn yet: the text is there, unseen.
    await page.locator('[role="alert"]').waitFor({ state: 'attached' });
    await page.setViewportSize({ width: 260, height: 420 });
    await expect.poll(async () => (await placeInPanel(page, '.error-message')).inView).toBe(true);
    expect(await page.getByRole('alert').textContent()).toBe(missing);
    expect(await placeInPanel(page, '.empty-state .primary-button')).toMatchObject({ inView: true });
    expect((await placeInPanel(page, '.error-message')).focus).toBe('BODY');
    await screenshot(page, 'empty-420-error');
  });

  it('shows the text again when the panel is closed and opened after a failed import', async () => {
    const pack = packFixture({ custom_actions: [customAction()] });
    player = await openPlayerPage({
      viewport: { width: 260, height: 650 },
      storage: { 'lumo-pet-player.last-pack-path': packPath },
      shell: { packs: { [packPath]: pack, [deletedPath]: { error: missing } }, dialogAnswers: [deletedPath] },
    });
    const { page } = player;
    await expect.poll(() => page.locator('.stage').getAttribute('aria-label')).not.toBeNull();
    await page.locator('.stage').click({ button: 'right' });
    await page.getByRole('button', { name: '更換角色包' }).click();
    await page.getByRole('alert').waitFor();
    expect(await placeInPanel(page, '.error-message')).toMatchObject({ inView: true });

    await page.locator('.panel').evaluate((element) => {
      element.scrollTop = 0;
    });
    await page.getByRole('button', { name: '收起設定' }).first().click();
    await page.locator('.panel').waitFor({ state: 'hidden' });
    await page.locator('.stage').click({ button: 'right' });
    await page.getByRole('alert').waitFor();
    expect(await placeInPanel(page, '.error-message')).toMatchObject({ inView: true, focus: 'BODY' });
  });
});

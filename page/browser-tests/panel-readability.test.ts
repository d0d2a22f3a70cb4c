import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { customAction, packFixture } from './support/packFixture';
import { openPlayerPage, type PlayerPage } from './support/playerPage';

// Every text and control the panel shows, measured as the browser draws it: text of 12 px or
// more, with 4.5:1 contrast against what lies behind it, and each control's outline at 3:1
// against its surroundings (WCAG AA). The card is slightly see-through, so what lies behind it
// is worked out over a black and over a white desktop, and the worse of the two counts. A
// disabled control and its row stand for something the pack lacks; they are dimmed on purpose
// and, as WCAG allows, left out of the contrast figures (not of the sizes).

const packPath = '/packs/readable.lumopack.zip';

interface Finding {
  what: string;
  contrast: number;
  exempt: boolean;
}

interface Measures {
  texts: Array<Finding & { fontSize: number }>;
  // ownLook: drawn by the panel's style rather than the engine's.
  controls: Array<Finding & { ownLook: boolean }>;
}

let player: PlayerPage | undefined;
afterEach(async () => {
  await player?.close();
  player = undefined;
});

// Runs in the page: its own copy of the arithmetic, since a page function sees nothing else.
function measure(): Measures {
  type Rgba = [number, number, number, number];
  const parse = (text: string): Rgba => {
    const parts = text.match(/[\d.]+/g)?.map(Number) ?? [0, 0, 0, 0];
    return [parts[0] ?? 0, parts[1] ?? 0, parts[2] ?? 0, parts[3] ?? 1];
  };
  const over = (top: Rgba, under: Rgba): Rgba => {
    const a = top[3];
    return [0, 1, 2].map((i) => top[i]! * a + under[i]! * (1 - a)).concat(1) as Rgba;
  };
  const channel = (value: number) => {
    const c = value / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const luminance = (c: Rgba) => 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2]);
  const ratio = (a: Rgba, b: Rgba) => {
    const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (high! + 0.05) / (low! + 0.05);
  };
  // The colour behind an element's own painting: its ancestors' backgrounds laid over the desktop.
  const behind = (element: Element, desktop: Rgba, includeSelf: boolean): Rgba => {
    const chain: Element[] = [];
    for (let e: Element | null = includeSelf ? element : element.parentElement; e; e = e.parentElement) chain.push(e);
    return chain.reverse().reduce((under, e) => over(parse(getComputedStyle(e).backgroundColor), under), desktop);
  };
  const opacityOf = (element: Element) => {
    let opacity = 1;
    for (let e: Element | null = element; e; e = e.parentElement) opacity *= Number(getComputedStyle(e).opacity);
    return opacity;
  };
  const desktops: Rgba[] = [
    [0, 0, 0, 1],
    [255, 255, 255, 1],
  ];
  const worst = (contrast: (desktop: Rgba) => number) => Math.min(...desktops.map(contrast));
  const exempt = (element: Element) =>
    element.closest('.setting-disabled, :disabled') !== null ||
    element.querySelector(':disabled') !== null ||
    (element.closest('.setting-row, .speed-setting')?.querySelector(':disabled') ?? null) !== null;
  const shown = (element: Element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility === 'visible';
  };
  const scope = [...document.querySelectorAll('.panel, [role="listbox"]')];
  const all = scope.flatMap((root) => [root, ...root.querySelectorAll('*')]);

  const texts = all
    .filter((e) => shown(e) && [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent!.trim()))
    .map((e) => {
      const style = getComputedStyle(e);
      const colour = parse(style.color);
      colour[3] *= opacityOf(e);
      return {
        what: `${e.className || e.tagName}: ${e.textContent!.trim().slice(0, 20)}`,
        fontSize: parseFloat(style.fontSize),
        contrast: worst((desktop) => {
          const background = behind(e, desktop, true);
          return ratio(over(colour, background), background);
        }),
        exempt: exempt(e),
      };
    });

  // A control is seen by its outline where it has one, else by its fill.
  const controls = all
    .filter((e) => shown(e) && e.matches('input[type="checkbox"], input[type="range"], [role="combobox"]'))
    .map((e) => {
      const style = getComputedStyle(e);
      const outlined = parseFloat(style.borderTopWidth) >= 1 && style.borderTopStyle !== 'none';
      const edge = parse(outlined ? style.borderTopColor : style.backgroundColor);
      const label = e.getAttribute('aria-label') ?? e.closest('label, .speed-setting')?.textContent ?? e.tagName;
      return {
        what: `${e.tagName.toLowerCase()}${(e as HTMLInputElement).checked ? ' checked' : ''} (${style.appearance}): ${label}`,
        ownLook: style.appearance === 'none',
        contrast: worst((desktop) => {
          const background = behind(e, desktop, false);
          return ratio(over(edge, background), background);
        }),
        exempt: exempt(e),
      };
    });
  return { texts, controls };
}

async function check(page: Page, expectedTexts: string[]) {
  const { texts } = await page.evaluate(measure);
  for (const expected of expectedTexts) {
    expect(
      texts.some((t) => t.what.includes(expected)),
      expected,
    ).toBe(true);
  }
  for (const text of texts) {
    expect(text.fontSize, text.what).toBeGreaterThanOrEqual(12);
    if (!text.exempt) expect(text.contrast, text.what).toBeGreaterThanOrEqual(4.5);
  }
}

async function checkControls(page: Page, expectedCount: number) {
  const { controls } = await page.evaluate(measure);
  expect(controls.length).toBeGreaterThanOrEqual(expectedCount);
  for (const control of controls) {
    // The engine's own look differs between browsers (WebKitGTK draws a black box on this
    // card): every control is drawn by the panel's own style.
    expect(control.ownLook, `${control.what} keeps the engine's look`).toBe(true);
    if (!control.exempt) expect(control.contrast, control.what).toBeGreaterThanOrEqual(3);
  }
  return controls;
}

describe('the panel is readable', () => {
  it('without a pack, with a failed load', async () => {
    player = await openPlayerPage({
      viewport: { width: 260, height: 650 },
      storage: { 'lumo-pet-player.last-pack-path': packPath },
      shell: { packs: { [packPath]: { error: '角色包格式錯誤：manifest.json 缺少 display_name' } } },
    });
    const { page } = player;
    await page.getByRole('alert').waitFor();
    await check(page, ['LUMO PET PLAYER', '結束程式', '角色包格式錯誤', '左鍵拖曳']);
  });

  it('with a pack, every row, ticked and unticked, and an open list', async () => {
    player = await openPlayerPage({
      viewport: { width: 260, height: 650 },
      storage: { 'lumo-pet-player.last-pack-path': packPath },
      shell: { packs: { [packPath]: packFixture({ sleeping: null, custom_actions: [customAction()] }) } },
    });
    const { page } = player;
    await expect.poll(() => page.locator('.stage').getAttribute('aria-label')).not.toBeNull();
    await page.locator('.stage').click({ button: 'right' });
    await page.locator('.panel-hint').waitFor();
    await check(page, ['lumo-test.lumopack', '每隔幾秒', '漫步速度', '點擊 Lumo 時播放', '播放', '更換角色包']);
    const controls = await checkControls(page, 8);
    const what = controls.map((c) => c.what).join('\n');
    expect(what).toMatch(/input checked/);
    expect(what).toMatch(/input \(none\): 在所有工作區顯示/);
    expect(what).toMatch(/input \(none\).*點擊 Lumo 時播放/);
    expect(what).toMatch(/input \(none\).*漫步速度/);

    const size = page.getByRole('combobox', { name: '角色大小' });
    await size.evaluate((element) => element.scrollIntoView({ block: 'center' }));
    await size.click();
    await page.getByRole('listbox').waitFor();
    await check(page, ['150%']);
  });
});

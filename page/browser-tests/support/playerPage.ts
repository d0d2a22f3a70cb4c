// Opens the player page in Debian's Chromium, driven by playwright-core, for page tests.
//
// Run the browser tests with `npm run test:browser` (in page/). The run builds the page once
// in the "browser-test" mode, where the page talks to FakeShell (src/shell/testing/fakeShell.ts)
// instead of the host, and serves it on a free localhost port. That build is only ever made
// for these tests; a plain `vite build` ships the bridge shell.
//
// In a test file (browser-tests/<name>.test.ts):
//
//   import { afterEach, expect, it } from 'vitest';
//   import { openPlayerPage, type PlayerPage } from './support/playerPage';
//   import { packFixture } from './support/packFixture';
//
//   let player: PlayerPage;
//   afterEach(() => player?.close());
//
//   it('shows the pack', async () => {
//     player = await openPlayerPage({
//       storage: { 'lumo-pet-player.last-pack-path': '/p.lumopack.zip' },
//       shell: { packs: { '/p.lumopack.zip': packFixture() } },
//     });
//     await expect.poll(() => player.page.getByRole('img').getAttribute('aria-label')).toBe('測試角色 桌面夥伴');
//   });
//
// Options:
// - storage: localStorage entries of the page's origin, written before the page loads;
// - shell: a FakeShellSetup: window position (physical px), scale, monitors, primary monitor,
//   queued dialog answers (a path, null for cancel, { error } to fail), packs by path
//   ({ error } fails the load with that text), and per-service failure texts;
// - viewport: the window's size in CSS pixels, 260 × 650 unless given;
// - fakeClock: install Playwright's clock before the page loads. Its time still flows until
//   the test stops it, e.g. once the page shows what it needs:
//   await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000), and then drives
//   the player's timers with page.clock.runFor(ms). CSS animations keep the real document
//   time (freeze them with spriteProbe's freezeSpriteAt).
//
// Inside the page, `window.__lumoShell` is the FakeShell the page runs with; read it with
// player.shell(shell => shell.calls) or call its methods the same way, e.g.
// player.shell(shell => shell.emitMoved(10, 20)). The function runs in the page, so it can
// only use its argument and values passed as the second argument.
//
// Each page gets its own Chromium with a fresh profile folder, removed on close.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { inject } from 'vitest';
import type { FakeShell, FakeShellSetup } from '../../src/shell/testing/fakeShell';
import { setupPath } from './staticServer';

export interface PlayerPageOptions {
  storage?: Record<string, string>;
  shell?: FakeShellSetup;
  viewport?: { width: number; height: number };
  fakeClock?: boolean;
}

export interface PlayerPage {
  page: Page;
  context: BrowserContext;
  // Runs `fn` inside the page with the page's FakeShell and gives back its (serialisable) result.
  shell<T, A = undefined>(fn: (shell: FakeShell, arg: A) => T, arg?: A): Promise<T>;
  close(): Promise<void>;
}

export const chromiumPath = '/usr/bin/chromium';

export const chromiumFlags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function openPlayerPage(options: PlayerPageOptions = {}): Promise<PlayerPage> {
  const baseUrl = inject('playerPageUrl');
  const profile = await mkdtemp(join(tmpdir(), 'lumo-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumFlags,
    viewport: options.viewport ?? { width: 260, height: 650 },
  });
  const close = async () => {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  };
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(baseUrl + setupPath);
    await page.evaluate((entries) => {
      localStorage.clear();
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, options.storage ?? {});
    await page.addInitScript((setup) => {
      window.__lumoFakeShellSetup = setup;
    }, options.shell ?? {});
    if (options.fakeClock) await page.clock.install();
    await page.goto(baseUrl + '/');
    await page.locator('.stage').waitFor();
    return {
      page,
      context,
      shell: (fn, arg) =>
        page.evaluate(
          ({ source, value }) => {
            const run = new Function(`return (${source})`)() as (shell: unknown, arg: unknown) => unknown;
            return run(window.__lumoShell, value);
          },
          { source: fn.toString(), value: arg },
        ) as Promise<never>,
      close,
    };
  } catch (failure) {
    await close();
    throw failure;
  }
}

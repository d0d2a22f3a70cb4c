import { afterEach, describe, expect, it } from 'vitest';
import { windowSizeFor } from '../src/player/windowFit';
import { openPlayerPage, type PlayerPage } from './support/playerPage';

const samplePath = '/usr/share/lumo-pet-player/lumo-sample.lumopack.zip';

let player: PlayerPage | undefined;
afterEach(async () => {
  await player?.close();
  player = undefined;
});

describe('the first start', () => {
  it('shows the whole empty panel, sample button and exit button included, without scrolling', async () => {
    const size = windowSizeFor(true, false);
    player = await openPlayerPage({ viewport: size, shell: { samplePack: samplePath } });
    const { page } = player;
    await page.getByRole('button', { name: '先試試內附的範例角色' }).waitFor();
    const panel = await page.locator('.panel').evaluate((element) => ({
      scrollHeight: element.scrollHeight,
      clientHeight: element.clientHeight,
      bottom: element.getBoundingClientRect().bottom,
    }));
    expect(panel.scrollHeight).toBeLessThanOrEqual(panel.clientHeight);
    expect(panel.bottom).toBeLessThanOrEqual(size.height - 8);
  });
});

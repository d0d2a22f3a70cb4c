import { render } from 'preact';
import { PlayerController } from './player/controller';
import { pageStorage } from './settings/settingsStore';
import { createPageShell } from './shell/pageShell';
import { App } from './view/App';
import { HostSprite } from './view/hostSprite';
import { SpriteUrls } from './view/spriteUrls';
import './view/page.css';

const shell = createPageShell();
const controller = new PlayerController({ shell, storage: pageStorage });
// The host hides the window under a fullscreen window on its monitor and says so.
window.__lumoWindowHidden = (hidden) => controller.setWindowHidden(hidden);
const spriteUrls = new SpriteUrls();
// Where the host draws the character the page never decodes a sheet.
const hostSprite = shell.drawsSprites ? new HostSprite(shell) : null;

window.addEventListener('pagehide', () => {
  controller.dispose();
  spriteUrls.releaseAll();
});

render(<App controller={controller} spriteUrls={spriteUrls} hostSprite={hostSprite} />, document.getElementById('root') as HTMLElement);

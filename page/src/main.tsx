import { render } from 'preact';
import { PlayerController } from './player/controller';
import { pageStorage } from './settings/settingsStore';
import { createPageShell } from './shell/pageShell';
import { App } from './view/App';
import { SpriteUrls } from './view/spriteUrls';
import './view/page.css';

const controller = new PlayerController({ shell: createPageShell(), storage: pageStorage });
const spriteUrls = new SpriteUrls();

window.addEventListener('pagehide', () => {
  controller.dispose();
  spriteUrls.releaseAll();
});

render(<App controller={controller} spriteUrls={spriteUrls} />, document.getElementById('root') as HTMLElement);

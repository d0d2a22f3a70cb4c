import { render } from 'preact';
import { PlayerController } from './player/controller';
import { keptPlaceKey } from './player/keptPlace';
import { DurableStorage } from './settings/durableStorage';
import { lastPackKey, pageStorage, settingsKey } from './settings/settingsStore';
import { createPageShell } from './shell/pageShell';
import { App } from './view/App';
import { HostSprite } from './view/hostSprite';
import { SpriteUrls } from './view/spriteUrls';
import './view/page.css';

async function start(): Promise<void> {
  const shell = createPageShell();
  // Without the host's copy the page still starts, from its own storage.
  const copy = await shell.savedRecord().catch(() => null);
  const storage = new DurableStorage(pageStorage, [settingsKey, lastPackKey, keptPlaceKey], copy, shell);
  const player = new PlayerController({ shell, storage });
  storage.reportProblems((problem) => player.setSaveProblem(problem));
  // The host hides the window under a fullscreen window on its monitor and says so; a second start
  // and a click on the status icon reach the panel.
  shell.onHostEvents({
    hidden: (hidden) => player.setWindowHidden(hidden),
    openPanel: () => player.openPanel(),
    togglePanel: () => player.togglePanel(),
  });
  const spriteUrls = new SpriteUrls();
  // Where the host draws the character the page never decodes a sheet.
  const hostSprite = shell.drawsSprites ? new HostSprite(shell) : null;

  window.addEventListener('pagehide', () => {
    player.dispose();
    spriteUrls.releaseAll();
  });

  render(
    <App controller={player} spriteUrls={spriteUrls} hostSprite={hostSprite} />,
    document.getElementById('root') as HTMLElement,
  );
}

void start();

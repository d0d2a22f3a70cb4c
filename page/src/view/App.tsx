import { useEffect, useState } from 'preact/hooks';
import { Panel } from '../panel/Panel';
import type { PlayerController } from '../player/controller';
import type { HostSprite } from './hostSprite';
import { Stage } from './Stage';
import type { SpriteUrls } from './spriteUrls';

export function App(props: { controller: PlayerController; spriteUrls: SpriteUrls; hostSprite: HostSprite | null }) {
  const { controller, spriteUrls, hostSprite } = props;
  const [state, setState] = useState(controller.getState());

  useEffect(() => {
    const unsubscribe = controller.subscribe(() => setState(controller.getState()));
    setState(controller.getState());
    controller.pageShown();
    return unsubscribe;
  }, [controller]);

  return (
    <div class={state.panelOpen ? 'player player-open' : 'player'}>
      <Stage controller={controller} state={state} spriteUrls={spriteUrls} hostSprite={hostSprite} />
      {state.panelOpen && <Panel player={controller} state={state} />}
    </div>
  );
}

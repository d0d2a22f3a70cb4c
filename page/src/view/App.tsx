import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { Panel } from '../panel/Panel';
import type { PlayerController } from '../player/controller';
import { shownStageGeometry, showsPlaceholder } from '../player/stage';
import { besideFromStage } from '../player/windowFit';
import type { PlayerState } from '../player/types';
import { effectiveSettings } from '../settings/effectiveSettings';
import type { HostSprite } from './hostSprite';
import { Stage } from './Stage';
import type { SpriteUrls } from './spriteUrls';

const panelWarmUpDelayMs = 400;

// The open panel's window is this wide when the panel stands under the stage.
const panelWidth = 260;

function useViewportSize(): { width: number; height: number } {
  const read = () => ({ width: window.innerWidth, height: window.innerHeight });
  const [size, setSize] = useState(read);
  useEffect(() => {
    const follow = () => setSize(read());
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, []);
  return size;
}

export function App(props: { controller: PlayerController; spriteUrls: SpriteUrls; hostSprite: HostSprite | null }) {
  const { controller, spriteUrls, hostSprite } = props;
  const [state, setState] = useState(controller.getState());
  const lastOpenState = useRef<PlayerState | null>(null);
  if (state.panelOpen) lastOpenState.current = state;
  const [, setWarmed] = useState(0);
  const viewport = useViewportSize();

  // A new pack's panel is built a moment after the pack shows, hidden, so that its first
  // opening only has to draw it: building it then (fonts, layout) kept the card away for a
  // good part of a second.
  useEffect(() => {
    if (state.currentPack === null || lastOpenState.current?.currentPack === state.currentPack) return;
    const timer = setTimeout(() => {
      const now = controller.getState();
      if (now.panelOpen || now.currentPack !== state.currentPack) return;
      lastOpenState.current = now;
      setWarmed((count) => count + 1);
    }, panelWarmUpDelayMs);
    return () => clearTimeout(timer);
  }, [controller, state.currentPack]);
  const panelState = lastOpenState.current;

  useEffect(() => {
    const unsubscribe = controller.subscribe(() => setState(controller.getState()));
    setState(controller.getState());
    controller.pageShown();
    return unsubscribe;
  }, [controller]);

  // WebKit keeps part of every render tree it tears down, so a panel built anew at each
  // opening grows the web process without end. Once shown, the panel stays built: closed,
  // it is hidden and inert, and keeps the state it last showed until it opens again. The
  // same element is handed back meanwhile, so the walk's updates do not diff it.
  const { petSizePercent } = effectiveSettings(state.settings);
  const geometry = shownStageGeometry(petSizePercent, showsPlaceholder(state));
  // The card shows once the window has grown from the closed pet's square: drawn into that square
  // it would show as a band of shadow cut off at its foot.
  const roomForPanel = viewport.width > geometry.stage || viewport.height > geometry.stage;
  // The window is made wide enough for the panel beside a large stage where the monitor has the
  // room; the page lays itself out for the window it is given.
  const beside = state.panelOpen && geometry.stage >= besideFromStage && viewport.width >= geometry.stage + panelWidth;
  const panel = useMemo(
    () => panelState && <Panel player={controller} state={panelState} shown={state.panelOpen} drawn={roomForPanel} />,
    [controller, panelState, state.panelOpen, roomForPanel],
  );

  const lengths: JSX.CSSProperties = {
    '--stage-size': `${geometry.stage}px`,
    '--sprite-box': `${geometry.box}px`,
    '--sprite-inset': `${geometry.inset}px`,
    '--pet-scale': String(petSizePercent / 100),
  };

  return (
    <div
      class={!state.panelOpen ? 'player' : beside ? 'player player-open player-beside' : 'player player-open'}
      style={lengths}
    >
      <Stage controller={controller} state={state} spriteUrls={spriteUrls} hostSprite={hostSprite} />
      {panel}
    </div>
  );
}

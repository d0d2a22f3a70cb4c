import type { JSX } from 'preact';
import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import type { PlayerController } from '../player/controller';
import { showsPlaceholder } from '../player/stage';
import { type SpriteView, spriteViewOf } from '../player/spriteView';
import type { PlayerState } from '../player/types';
import { coversIn, type HostSprite, pointerAreaOf, spriteDeclarationOf } from './hostSprite';
import type { SpriteUrls } from './spriteUrls';

const placeholderHint = '右鍵設定';

export function stageLabel(state: PlayerState): string {
  return state.currentPack ? `${state.currentPack.display_name} 桌面夥伴` : 'Lumo 桌面夥伴';
}

function pagePoint(event: PointerEvent) {
  return { x: event.pageX, y: event.pageY };
}

// Where the host draws the character, the box stays empty and still, and the page declares
// what the host should draw in it: on every change of the view, of the box's place and of
// what covers it (a list opens in a layer of its own, so the document is watched for that).
function useHostSprite(hostSprite: HostSprite | null, view: SpriteView, panelOpen: boolean) {
  const box = useRef<HTMLDivElement>(null);
  const latestView = useRef(view);
  latestView.current = view;
  const latestPanelOpen = useRef(panelOpen);
  latestPanelOpen.current = panelOpen;
  const declare = () => {
    const element = box.current;
    if (!hostSprite || !element) return;
    const place = element.getBoundingClientRect();
    const covers = coversIn(document);
    hostSprite.declare(
      spriteDeclarationOf(
        latestView.current,
        { x: place.left, y: place.top, size: place.width },
        covers,
        pointerAreaOf(latestPanelOpen.current),
      ),
    );
  };
  useLayoutEffect(declare);
  useEffect(() => {
    if (!hostSprite) return undefined;
    const changes = new MutationObserver(declare);
    changes.observe(document.body, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ['class', 'style'],
    });
    window.addEventListener('resize', declare);
    return () => {
      changes.disconnect();
      window.removeEventListener('resize', declare);
    };
  }, [hostSprite]);
  return box;
}

// The square the pet lives in. Every pointer event over the sprite lands here, since the
// sprite box takes none; the box is replaced whenever its animation key changes, which
// restarts its animation at frame 0.
export function Stage(props: {
  controller: PlayerController;
  state: PlayerState;
  spriteUrls: SpriteUrls;
  hostSprite: HostSprite | null;
}) {
  const { controller, state, spriteUrls, hostSprite } = props;
  const view = spriteViewOf(state);
  const box = useHostSprite(hostSprite, view, state.panelOpen);
  const pack = state.currentPack;
  const style: JSX.CSSProperties = {
    '--quarter-duration': `${view.durationMs / 4}ms`,
    '--duration': `${view.durationMs}ms`,
  };
  if (!hostSprite) {
    if (pack && view.image !== null) style.backgroundImage = `url("${spriteUrls.urlFor(pack, view.image)}")`;
    if (view.mirrored) style.transform = 'scaleX(-1)';
  }

  const onPointerDown = (event: PointerEvent) => {
    if (event.button !== 0) return;
    const stage = event.currentTarget as HTMLElement;
    const button = (event.target as Element | null)?.closest?.('button');
    if (button && stage.contains(button)) return;
    controller.pressStage(pagePoint(event));
    // Holding the pointer keeps the release with the stage even when it happens outside it.
    try {
      stage.setPointerCapture(event.pointerId);
    } catch {
      // A pointer that is already gone cannot be held; its release then clears the press.
    }
  };

  return (
    <div
      class="stage"
      data-host-drawn={hostSprite ? '' : undefined}
      role="img"
      aria-label={stageLabel(state)}
      onPointerDown={onPointerDown}
      onPointerMove={(event) => controller.movePointer(pagePoint(event), (event.buttons & 1) !== 0)}
      onPointerUp={() => controller.releasePointer()}
      onPointerCancel={() => controller.releasePointer()}
      onClick={() => controller.onStageClick()}
      onContextMenu={(event) => {
        event.preventDefault();
        controller.onStageContextMenu();
      }}
    >
      <div key={view.animationKey} ref={box} class={view.className} style={style} />
      {showsPlaceholder(state) && (
        <div class="stage-placeholder">
          <span class="stage-placeholder-name">Lumo</span>
          <span class="stage-placeholder-hint">{placeholderHint}</span>
        </div>
      )}
    </div>
  );
}

import type { JSX } from 'preact';
import type { PlayerController } from '../player/controller';
import { spriteViewOf } from '../player/spriteView';
import type { PlayerState } from '../player/types';
import type { SpriteUrls } from './spriteUrls';

export function stageLabel(state: PlayerState): string {
  return state.currentPack ? `${state.currentPack.display_name} 桌面夥伴` : 'Lumo 桌面夥伴';
}

function pagePoint(event: PointerEvent) {
  return { x: event.pageX, y: event.pageY };
}

// The square the pet lives in. Every pointer event over the sprite lands here, since the
// sprite box takes none; the box is replaced whenever its animation key changes, which
// restarts its animation at frame 0.
export function Stage(props: { controller: PlayerController; state: PlayerState; spriteUrls: SpriteUrls }) {
  const { controller, state, spriteUrls } = props;
  const view = spriteViewOf(state);
  const pack = state.currentPack;
  const style: JSX.CSSProperties = {
    '--quarter-duration': `${view.durationMs / 4}ms`,
    '--duration': `${view.durationMs}ms`,
  };
  if (pack && view.image !== null) style.backgroundImage = `url("${spriteUrls.urlFor(pack, view.image)}")`;
  if (view.mirrored) style.transform = 'scaleX(-1)';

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
      <div key={view.animationKey} class={view.className} style={style} />
    </div>
  );
}

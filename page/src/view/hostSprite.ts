import type { SpriteView } from '../player/spriteView';
import type { PageRectangle, Shell, SpriteDeclaration } from '../shell/shell';

export interface BoxPlace {
  x: number;
  y: number;
  size: number;
}

// What the page shows over the character wherever they overlap: the open panel and an open list.
export const coveringSelector = '.panel:not(.panel-closed), [role="listbox"]';

export function coversIn(root: ParentNode): PageRectangle[] {
  return [...root.querySelectorAll(coveringSelector)].map((element) => {
    const place = element.getBoundingClientRect();
    return { x: place.left, y: place.top, width: place.width, height: place.height };
  });
}

// While the panel is open the whole window is the page's; otherwise clicks around the
// character belong to whatever lies under the pet.
export function pointerAreaOf(panelOpen: boolean): SpriteDeclaration['pointer'] {
  return panelOpen ? 'window' : 'character';
}

export function spriteDeclarationOf(
  view: SpriteView,
  box: BoxPlace,
  covers: PageRectangle[] = [],
  pointer: SpriteDeclaration['pointer'] = 'window',
): SpriteDeclaration {
  return {
    sprite: view.image,
    duration_ms: view.durationMs,
    playback: view.playback,
    mirrored: view.mirrored,
    shadow: view.sleepingShadow ? 'sleeping' : 'normal',
    key: view.animationKey,
    x: box.x,
    y: box.y,
    size: box.size,
    covers,
    pointer,
  };
}

// Tells the host what to draw, once per change. Declarations go one at a time, so the host takes
// them in the order they were made; while one is on its way only the newest waiting one is kept,
// since it alone still describes what the page shows.
export class HostSprite {
  private latest: string | null = null;
  private waiting: SpriteDeclaration | null = null;
  private sending = false;

  constructor(private readonly shell: Pick<Shell, 'showSprite'>) {}

  declare(declaration: SpriteDeclaration): void {
    const text = JSON.stringify(declaration);
    if (text === this.latest) return;
    this.latest = text;
    this.waiting = declaration;
    if (!this.sending) void this.send();
  }

  private async send(): Promise<void> {
    this.sending = true;
    while (this.waiting) {
      const next = this.waiting;
      this.waiting = null;
      try {
        await this.shell.showSprite(next);
      } catch {
        // The host keeps showing what it took last; the same declaration may be tried again.
        if (this.waiting === null) this.latest = null;
      }
    }
    this.sending = false;
  }
}

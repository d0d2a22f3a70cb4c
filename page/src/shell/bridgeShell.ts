import { readJsonBody } from './readJsonBody';
import type { Monitor, OpenDialogOptions, PhysicalPosition, Shell, SpriteDeclaration, Unsubscribe } from './shell';

declare global {
  interface Window {
    // The host calls this with the window's new top-left corner, physical pixels.
    __lumoWindowMoved?: (x: number, y: number) => void;
  }
}

type MovedHandler = (position: PhysicalPosition) => void;

// The page served by the host posts to its own origin; the development page, served from a
// local dev server, posts to the host's origin, which admits it in development builds only.
function bridgeBase(): string {
  return window.location.protocol === 'lumo:' ? '/__bridge/' : 'lumo://localhost/__bridge/';
}

// The real shell: every service is a same-origin POST to the host's bridge.
export class BridgeShell implements Shell {
  readonly drawsSprites = true;
  private readonly movedHandlers = new Set<MovedHandler>();

  constructor() {
    window.__lumoWindowMoved = (x, y) => {
      for (const handler of [...this.movedHandlers]) handler({ x, y });
    };
  }

  private async call<T>(service: string, args: Record<string, unknown> = {}): Promise<T> {
    const response = await fetch(bridgeBase() + service, {
      method: 'POST',
      headers: { 'X-Lumo-Bridge': '1', 'Content-Type': 'application/json' },
      body: JSON.stringify(args),
    });
    if (!response.ok) throw new Error(await response.text());
    return (await readJsonBody(response)) as T;
  }

  outerPosition(): Promise<PhysicalPosition> {
    return this.call('outer_position');
  }

  scaleFactor(): Promise<number> {
    return this.call('scale_factor');
  }

  async setSize(width: number, height: number): Promise<void> {
    await this.call('set_size', { width, height });
  }

  async setPosition(x: number, y: number): Promise<void> {
    await this.call('set_position', { x, y });
  }

  availableMonitors(): Promise<Monitor[]> {
    return this.call('available_monitors');
  }

  primaryMonitor(): Promise<Monitor | null> {
    return this.call('primary_monitor');
  }

  async startDragging(): Promise<void> {
    await this.call('start_dragging');
  }

  async onMoved(handler: MovedHandler): Promise<Unsubscribe> {
    this.movedHandlers.add(handler);
    return () => {
      this.movedHandlers.delete(handler);
    };
  }

  async close(): Promise<void> {
    await this.call('close');
  }

  openFileDialog(options: OpenDialogOptions): Promise<string | null> {
    return this.call('open_dialog', { ...options });
  }

  async showSprite(declaration: SpriteDeclaration): Promise<void> {
    await this.call('show_sprite', { ...declaration });
  }

  invoke<T>(command: string, args: Record<string, unknown>): Promise<T> {
    return this.call('invoke', { command, args });
  }
}

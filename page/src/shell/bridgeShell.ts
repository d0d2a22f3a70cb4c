import type { ServiceName } from './serviceNames';
import type {
  HostEvents,
  Monitor,
  OpenDialogOptions,
  PhysicalPosition,
  Shell,
  SpriteDeclaration,
  Unsubscribe,
} from './shell';

declare global {
  interface Window {
    // The host calls this with the window's new top-left corner, physical pixels.
    __lumoWindowMoved?: (x: number, y: number) => void;
    // The host calls this with true when a fullscreen window hides the pet, false when it is back.
    __lumoWindowHidden?: (hidden: boolean) => void;
    // The host calls this when a second start of the program asks the running pet to show itself.
    __lumoOpenPanel?: () => void;
    // The host calls this on a click on the status icon; true when the panel is open after it.
    __lumoTogglePanel?: () => boolean;
    // Set by the host before any page script runs: it takes calls posted as messages to the
    // page's own window.
    __LUMO_BRIDGE_MESSAGES__?: boolean;
  }
}

type MovedHandler = (position: PhysicalPosition) => void;

interface PendingCall {
  resolve: (value: unknown) => void;
  reject: (failure: Error) => void;
}

interface MessageAnswer {
  lumoBridgeAnswer: number;
  status: number;
  body: string;
}

function isMessageAnswer(data: unknown): data is MessageAnswer {
  if (typeof data !== 'object' || data === null) return false;
  const answer = data as Record<string, unknown>;
  return (
    typeof answer.lumoBridgeAnswer === 'number' && typeof answer.status === 'number' && typeof answer.body === 'string'
  );
}

// The real shell. A call is a message posted to the page's own window, which the host's script
// in the page forwards to the host and answers the same way. Where no host announced itself (the
// page opened in a plain browser), nothing would ever answer, so every call fails at once.
export class BridgeShell implements Shell {
  readonly drawsSprites = true;
  private readonly movedHandlers = new Set<MovedHandler>();
  private readonly pending = new Map<number, PendingCall>();
  private nextCall = 1;
  private readonly hosted = window.__LUMO_BRIDGE_MESSAGES__ === true;

  constructor() {
    window.__lumoWindowMoved = (x, y) => {
      for (const handler of [...this.movedHandlers]) handler({ x, y });
    };
    if (this.hosted) window.addEventListener('message', (event) => this.onAnswer(event));
  }

  private call<T>(service: ServiceName, args: Record<string, unknown> = {}): Promise<T> {
    if (!this.hosted) {
      return Promise.reject(new Error(`no host answers ${service}: the page is not running in Lumo Pet Player`));
    }
    const id = this.nextCall++;
    return new Promise<T>((resolve, reject) => {
      this.pending.set(id, { resolve: resolve as (value: unknown) => void, reject });
      window.postMessage({ lumoBridgeCall: id, service, body: JSON.stringify(args) }, '*');
    });
  }

  private onAnswer(event: MessageEvent): void {
    if (event.source !== window || !isMessageAnswer(event.data)) return;
    const { lumoBridgeAnswer: id, status, body } = event.data;
    const call = this.pending.get(id);
    if (!call) return;
    this.pending.delete(id);
    if (status === 200) call.resolve(JSON.parse(body));
    else call.reject(new Error(body));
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

  // The host tells of moves only while some handler listens: the first subscription asks for
  // them and the last one to go says they are no longer wanted.
  async onMoved(handler: MovedHandler): Promise<Unsubscribe> {
    this.movedHandlers.add(handler);
    if (this.movedHandlers.size === 1) await this.call('watch_moves', { enabled: true });
    return () => {
      if (!this.movedHandlers.delete(handler) || this.movedHandlers.size > 0) return;
      this.call('watch_moves', { enabled: false }).catch(() => {
        // The host keeps telling of moves that nobody hears; nothing else changes.
      });
    };
  }

  onHostEvents(events: HostEvents): void {
    window.__lumoWindowHidden = (hidden) => events.hidden(hidden);
    window.__lumoOpenPanel = () => events.openPanel();
    window.__lumoTogglePanel = () => events.togglePanel();
  }

  async close(): Promise<void> {
    await this.call('close');
  }

  openFileDialog(options: OpenDialogOptions): Promise<string | null> {
    return this.call('open_dialog', { ...options });
  }

  async setStatusIcon(enabled: boolean): Promise<void> {
    await this.call('set_status_icon', { enabled });
  }

  async setAllWorkspaces(enabled: boolean): Promise<void> {
    await this.call('set_all_workspaces', { enabled });
  }

  autostartEnabled(): Promise<boolean> {
    return this.call('autostart_enabled');
  }

  setAutostart(enabled: boolean): Promise<boolean> {
    return this.call('set_autostart', { enabled });
  }

  savedRecord(): Promise<Record<string, string> | null> {
    return this.call('saved_record');
  }

  async saveRecord(record: Record<string, string>): Promise<void> {
    await this.call('save_record', { record });
  }

  async showSprite(declaration: SpriteDeclaration): Promise<void> {
    await this.call('show_sprite', { ...declaration });
  }

  samplePack(): Promise<string | null> {
    return this.call('sample_pack');
  }

  invoke<T>(command: string, args: Record<string, unknown>): Promise<T> {
    return this.call('invoke', { command, args });
  }
}

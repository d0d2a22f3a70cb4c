// A scriptable stand-in for the host, for unit tests and the browser-test build. It keeps a
// window (position in physical pixels, size in logical pixels, scale), a list of monitors,
// records every call in order, and answers the dialog and the command from queues and tables
// the test fills in. Any service can be told to fail with a text, or be held so that its
// calls wait until the test releases them.
import type {
  HostEvents,
  Monitor,
  OpenDialogOptions,
  PhysicalPosition,
  PhysicalSize,
  Shell,
  SpriteDeclaration,
  Unsubscribe,
} from '../shell';

export type ShellService =
  | 'outerPosition'
  | 'scaleFactor'
  | 'setSize'
  | 'setPosition'
  | 'availableMonitors'
  | 'primaryMonitor'
  | 'startDragging'
  | 'onMoved'
  | 'close'
  | 'openFileDialog'
  | 'autostartEnabled'
  | 'setAllWorkspaces'
  | 'setStatusIcon'
  | 'setAutostart'
  | 'showSprite'
  | 'savedRecord'
  | 'saveRecord'
  | 'samplePack'
  | 'invoke';

export interface ShellCall {
  service: ShellService;
  args: unknown[];
}

// What the dialog gives: a path, null for a cancel, or an Error it fails with.
export type DialogAnswer = string | null | Error;

// A serialisable description of a fake shell, used to set one up inside a browser page.
export interface FakeShellSetup {
  position?: PhysicalPosition;
  scale?: number;
  size?: PhysicalSize;
  monitors?: Monitor[];
  // Absent: the first monitor is primary.
  primary?: Monitor | null;
  dialogAnswers?: Array<string | null | { error: string }>;
  // Answers of load_pack_from_path by path: the pack, or { error } to fail with that text.
  packs?: Record<string, unknown>;
  failures?: Partial<Record<ShellService, string>>;
  // Whether it stands for a host that draws the character itself; it does not unless told.
  drawsSprites?: boolean;
  // The host's durable copy of the page's record.
  record?: Record<string, string> | null;
  // Where the sample pack that comes with the program lies; none unless told.
  samplePack?: string | null;
}

export function fakeMonitor(overrides: Partial<Monitor> = {}): Monitor {
  const position = overrides.position ?? { x: 0, y: 0 };
  const size = overrides.size ?? { width: 1280, height: 800 };
  return {
    name: 'fake',
    scaleFactor: 1,
    position,
    size,
    workArea: { position, size },
    ...overrides,
  };
}

export class FakeShell implements Shell {
  drawsSprites = false;
  position: PhysicalPosition = { x: 0, y: 0 };
  scale = 1;
  size: PhysicalSize = { width: 224, height: 224 };
  monitors: Monitor[] = [fakeMonitor()];
  primary: Monitor | null | undefined = undefined;
  readonly calls: ShellCall[] = [];
  readonly dialogAnswers: DialogAnswer[] = [];
  // Answers of load_pack_from_path by path; an Error fails the call with its message.
  readonly packs = new Map<string, unknown>();
  closed = false;
  // Whether the autostart entry is there; a test may change it as a user would by hand.
  autostart = false;
  // Whether the window shows on every workspace, and whether the status icon shows.
  allWorkspaces = false;
  statusIcon = false;
  // The host's durable copy of the page's record; none until the page saves one.
  record: Record<string, string> | null = null;
  // Where the sample pack that comes with the program lies; none is installed unless told.
  sample: string | null = null;
  private readonly failures = new Map<ShellService, string>();
  private readonly held = new Map<ShellService, Array<() => void>>();
  private readonly movedHandlers = new Set<(position: PhysicalPosition) => void>();
  // The handlers of the host's other events, once the page has set them.
  hostEvents: HostEvents | null = null;

  static fromSetup(setup: FakeShellSetup): FakeShell {
    const shell = new FakeShell();
    if (setup.drawsSprites !== undefined) shell.drawsSprites = setup.drawsSprites;
    if (setup.position) shell.position = setup.position;
    if (setup.scale !== undefined) shell.scale = setup.scale;
    if (setup.size) shell.size = setup.size;
    if (setup.monitors) shell.monitors = setup.monitors;
    if (setup.primary !== undefined) shell.primary = setup.primary;
    if (setup.record !== undefined) shell.record = setup.record;
    if (setup.samplePack !== undefined) shell.sample = setup.samplePack;
    for (const answer of setup.dialogAnswers ?? []) {
      shell.dialogAnswers.push(answer !== null && typeof answer === 'object' ? new Error(answer.error) : answer);
    }
    for (const [path, answer] of Object.entries(setup.packs ?? {})) {
      const failure = answer as { error?: unknown };
      shell.packs.set(path, typeof failure.error === 'string' ? new Error(failure.error) : answer);
    }
    for (const [service, text] of Object.entries(setup.failures ?? {})) {
      shell.fail(service as ShellService, text);
    }
    return shell;
  }

  // Every later call of the service fails with this text until `succeed` is called.
  fail(service: ShellService, text: string): void {
    this.failures.set(service, text);
  }

  succeed(service: ShellService): void {
    this.failures.delete(service);
  }

  // Later calls of the service wait (after being recorded) until `release`.
  hold(service: ShellService): void {
    if (!this.held.has(service)) this.held.set(service, []);
  }

  // Lets every waiting call of the service go on, and stops holding it.
  release(service: ShellService): void {
    const waiting = this.held.get(service) ?? [];
    this.held.delete(service);
    for (const resume of waiting) resume();
  }

  // Lets only the oldest waiting call of the service go on; the service stays held.
  releaseOne(service: ShellService): void {
    this.held.get(service)?.shift()?.();
  }

  waitingCount(service: ShellService): number {
    return this.held.get(service)?.length ?? 0;
  }

  callsOf(service: ShellService): unknown[][] {
    return this.calls.filter((call) => call.service === service).map((call) => call.args);
  }

  get movedSubscriberCount(): number {
    return this.movedHandlers.size;
  }

  // Moves the window as the window system would and tells every subscriber.
  emitMoved(x: number, y: number): void {
    this.position = { x, y };
    for (const handler of [...this.movedHandlers]) handler({ x, y });
  }

  async outerPosition(): Promise<PhysicalPosition> {
    await this.enter('outerPosition', []);
    return { ...this.position };
  }

  async scaleFactor(): Promise<number> {
    await this.enter('scaleFactor', []);
    return this.scale;
  }

  async setSize(width: number, height: number): Promise<void> {
    await this.enter('setSize', [width, height]);
    this.size = { width, height };
  }

  async setPosition(x: number, y: number): Promise<void> {
    await this.enter('setPosition', [x, y]);
    this.position = { x: x * this.scale, y: y * this.scale };
  }

  async availableMonitors(): Promise<Monitor[]> {
    await this.enter('availableMonitors', []);
    return [...this.monitors];
  }

  async primaryMonitor(): Promise<Monitor | null> {
    await this.enter('primaryMonitor', []);
    return this.primary === undefined ? (this.monitors[0] ?? null) : this.primary;
  }

  async startDragging(): Promise<void> {
    await this.enter('startDragging', []);
  }

  async onMoved(handler: (position: PhysicalPosition) => void): Promise<Unsubscribe> {
    await this.enter('onMoved', []);
    this.movedHandlers.add(handler);
    return () => {
      this.movedHandlers.delete(handler);
    };
  }

  onHostEvents(events: HostEvents): void {
    this.hostEvents = events;
  }

  async close(): Promise<void> {
    await this.enter('close', []);
    this.closed = true;
  }

  async openFileDialog(options: OpenDialogOptions): Promise<string | null> {
    await this.enter('openFileDialog', [options]);
    const answer = this.dialogAnswers.length > 0 ? this.dialogAnswers.shift() : null;
    if (answer instanceof Error) throw answer;
    return answer ?? null;
  }

  async setStatusIcon(enabled: boolean): Promise<void> {
    await this.enter('setStatusIcon', [enabled]);
    this.statusIcon = enabled;
  }

  async setAllWorkspaces(enabled: boolean): Promise<void> {
    await this.enter('setAllWorkspaces', [enabled]);
    this.allWorkspaces = enabled;
  }

  async autostartEnabled(): Promise<boolean> {
    await this.enter('autostartEnabled', []);
    return this.autostart;
  }

  async setAutostart(enabled: boolean): Promise<boolean> {
    await this.enter('setAutostart', [enabled]);
    this.autostart = enabled;
    return this.autostart;
  }

  async savedRecord(): Promise<Record<string, string> | null> {
    await this.enter('savedRecord', []);
    return this.record === null ? null : { ...this.record };
  }

  async saveRecord(record: Record<string, string>): Promise<void> {
    await this.enter('saveRecord', [record]);
    this.record = { ...record };
  }

  async samplePack(): Promise<string | null> {
    await this.enter('samplePack', []);
    return this.sample;
  }

  async showSprite(declaration: SpriteDeclaration): Promise<void> {
    await this.enter('showSprite', [declaration]);
  }

  async invoke<T>(command: string, args: Record<string, unknown>): Promise<T> {
    await this.enter('invoke', [command, args]);
    if (command !== 'load_pack_from_path') throw new Error(`unknown command: ${command}`);
    const answer = this.packs.get(String(args.path));
    if (answer === undefined) throw new Error(`no pack at ${String(args.path)}`);
    if (answer instanceof Error) throw answer;
    return answer as T;
  }

  private async enter(service: ShellService, args: unknown[]): Promise<void> {
    this.calls.push({ service, args });
    const waiting = this.held.get(service);
    if (waiting) await new Promise<void>((resume) => waiting.push(resume));
    const failure = this.failures.get(service);
    if (failure !== undefined) throw new Error(failure);
  }
}

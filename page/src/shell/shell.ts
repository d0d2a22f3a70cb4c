// The page's one door to the window system and the host: window services, the
// open-file dialog and host commands. The real implementation talks to the host's
// bridge; tests use the fake. Every call is asynchronous and a failed call rejects
// with an Error whose message is the host's text, unchanged.

export interface PhysicalPosition {
  x: number;
  y: number;
}

export interface PhysicalSize {
  width: number;
  height: number;
}

// Positions and sizes in physical pixels; scaleFactor is physical pixels per logical pixel.
export interface Monitor {
  name: string | null;
  scaleFactor: number;
  position: PhysicalPosition;
  size: PhysicalSize;
  workArea: { position: PhysicalPosition; size: PhysicalSize };
}

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  multiple: false;
  title: string;
  filters: FileFilter[];
}

export type Unsubscribe = () => void;

export interface PageRectangle {
  x: number;
  y: number;
  width: number;
  height: number;
}

// What the sprite box shows when the host draws the character: the sheet by the reference a
// load by reference gave (null while no pack is loaded), the cycle length in milliseconds,
// looping or once, the mirror, which shadow, the key whose change restarts the cycle, the
// box's top-left corner in the page, logical pixels, the parts of the page that stay on top of
// the character, and whether the whole window takes the pointer or only the character does.
export interface SpriteDeclaration {
  sprite: string | null;
  duration_ms: number;
  playback: 'loop' | 'once';
  mirrored: boolean;
  shadow: 'normal' | 'sleeping';
  key: string;
  x: number;
  y: number;
  // The side of the character's box, logical pixels: the frames are drawn to fill it.
  size: number;
  covers: PageRectangle[];
  pointer: 'window' | 'character';
}

// What the host tells the page of its own accord, besides moves.
export interface HostEvents {
  // A fullscreen window on the pet's monitor hid the window (true), or the window is back.
  hidden(hidden: boolean): void;
  // A second start of the program asks the running pet to open its panel.
  openPanel(): void;
  // A click on the status icon opens the panel, or closes it when open; gives whether it is open.
  togglePanel(): boolean;
}

export interface Shell {
  // True when the host draws the character itself: packs then load with each sprite as a
  // reference to a file the host keeps, and the page declares what to show instead of drawing it.
  readonly drawsSprites: boolean;
  showSprite(declaration: SpriteDeclaration): Promise<void>;
  // Top-left corner of the window, physical pixels.
  outerPosition(): Promise<PhysicalPosition>;
  scaleFactor(): Promise<number>;
  // Content size in logical pixels.
  setSize(width: number, height: number): Promise<void>;
  // Top-left corner in logical pixels.
  setPosition(x: number, y: number): Promise<void>;
  availableMonitors(): Promise<Monitor[]>;
  primaryMonitor(): Promise<Monitor | null>;
  // Starts the window system's own move drag while the primary button is held.
  startDragging(): Promise<void>;
  // The handler runs on every window move, also during a drag; resolves with the unsubscriber.
  onMoved(handler: (position: PhysicalPosition) => void): Promise<Unsubscribe>;
  // Hands the host's other events to these handlers from now on.
  onHostEvents(events: HostEvents): void;
  close(): Promise<void>;
  // Resolves with the chosen file's full path, or null when the user cancelled.
  openFileDialog(options: OpenDialogOptions): Promise<string | null>;
  // Shows or removes the pet's icon in the desktop's status area.
  setStatusIcon(enabled: boolean): Promise<void>;
  // Shows the window on every workspace, or only on the one it stands on.
  setAllWorkspaces(enabled: boolean): Promise<void>;
  // Whether the program starts at login: its entry in the user's autostart folder is there now.
  autostartEnabled(): Promise<boolean>;
  // Writes or removes that entry; resolves with whether it is there afterwards, or rejects
  // with the reason it could not be written and changes nothing.
  setAutostart(enabled: boolean): Promise<boolean>;
  // The durable copy of the page's stored texts by their keys, null when there is none yet.
  savedRecord(): Promise<Record<string, string> | null>;
  // Replaces the copy whole; resolves once it is on the disk, or rejects with the reason it
  // could not be written, the old copy kept.
  saveRecord(record: Record<string, string>): Promise<void>;
  // The full path of the sample pack that comes with the program, or null where none is installed.
  samplePack(): Promise<string | null>;
  // Runs a host command; resolves with its JSON result or rejects with its error text.
  invoke<T>(command: string, args: Record<string, unknown>): Promise<T>;
}

// The text a failure shows to the user, exactly as the host or the platform gave it.
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

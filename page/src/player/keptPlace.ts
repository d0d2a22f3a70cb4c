import type { Monitor, Shell } from '../shell/shell';
import type { KeyValueStorage } from '../settings/settingsStore';
import { roundHalfUp } from './monitorGeometry';
import { stageCentreIn, type Layout } from './windowFit';

export const keptPlaceKey = 'lumo-pet-player.kept-place.v1';
// A laptop docked and undocked, a projector now and then: a few layouts are enough, and the
// record stays small.
export const keptLayoutsMax = 8;

export interface PhysicalPoint {
  x: number;
  y: number;
}

// The monitors as they stand, in a text that is the same whatever order the host lists them in.
export function layoutKey(monitors: readonly Monitor[]): string {
  return monitors
    .map(({ position, size }) => `${position.x},${position.y},${size.width}x${size.height}`)
    .sort()
    .join(';');
}

// The stage's centre kept for each monitor layout, oldest layout first; anything unreadable
// counts as nothing kept.
export function readKeptPlaces(storage: KeyValueStorage): Map<string, PhysicalPoint> {
  const places = new Map<string, PhysicalPoint>();
  try {
    const stored: unknown = JSON.parse(storage.getItem(keptPlaceKey) ?? 'null');
    if (!Array.isArray(stored)) return places;
    for (const entry of stored) {
      if (!Array.isArray(entry) || typeof entry[0] !== 'string') continue;
      const [layout, x, y] = entry as unknown[];
      if (Number.isFinite(x) && Number.isFinite(y)) places.set(layout as string, { x: x as number, y: y as number });
    }
  } catch {
    // A damaged entry only loses the place: the pet starts where it would without one.
  }
  return places;
}

// The newest place of a layout replaces its older one and moves to the end; the oldest
// layouts go first once there are too many.
export function withKeptPlace(
  places: ReadonlyMap<string, PhysicalPoint>,
  layout: string,
  centre: PhysicalPoint,
): Map<string, PhysicalPoint> {
  const next = new Map(places);
  next.delete(layout);
  next.set(layout, centre);
  for (const oldest of next.keys()) {
    if (next.size <= keptLayoutsMax) break;
    next.delete(oldest);
  }
  return next;
}

function encode(places: ReadonlyMap<string, PhysicalPoint>): string {
  return JSON.stringify([...places].map(([layout, { x, y }]) => [layout, x, y]));
}

// Where the closed stage's window goes (logical pixels) to stand with its centre on the kept
// place: only where that centre lies in a monitor's work area, and then wholly inside it.
export function startPlaceFor(
  centre: PhysicalPoint,
  monitors: readonly Monitor[],
  stage: number,
  windowScale: number,
): PhysicalPoint | null {
  const monitor = monitors.find(({ workArea: { position, size } }) => {
    return (
      position.x <= centre.x &&
      centre.x < position.x + size.width &&
      position.y <= centre.y &&
      centre.y < position.y + size.height
    );
  });
  if (!monitor) return null;
  const scale = monitor.scaleFactor || windowScale;
  const { position, size } = monitor.workArea;
  const left = position.x / scale;
  const top = position.y / scale;
  const x = Math.max(left, Math.min(centre.x / scale - stage / 2, left + size.width / scale - stage));
  const y = Math.max(top, Math.min(centre.y / scale - stage / 2, top + size.height / scale - stage));
  return { x: roundHalfUp(x), y: roundHalfUp(y) };
}

// Keeps where the user left the pet, one place per monitor layout, and brings it back there at
// the next start. A place that cannot be read or written is simply not kept: the pet then
// starts where it would without one.
export class KeptPlace {
  constructor(
    private readonly shell: Shell,
    private readonly storage: KeyValueStorage,
  ) {}

  // The window stands centred when the page starts; the character is not drawn yet, so moving
  // it now shows no jump.
  async restore(stage: number): Promise<void> {
    try {
      const monitors = await this.shell.availableMonitors();
      const centre = readKeptPlaces(this.storage).get(layoutKey(monitors));
      if (!centre) return;
      const place = startPlaceFor(centre, monitors, stage, await this.shell.scaleFactor());
      if (place) await this.shell.setPosition(place.x, place.y);
    } catch {
      // The pet starts where the window was made.
    }
  }

  async keep(layout: Layout): Promise<void> {
    try {
      const [monitors, position, scale] = await Promise.all([
        this.shell.availableMonitors(),
        this.shell.outerPosition(),
        this.shell.scaleFactor(),
      ]);
      const offset = stageCentreIn(layout);
      const centre = { x: roundHalfUp(position.x + offset.x * scale), y: roundHalfUp(position.y + offset.y * scale) };
      const places = readKeptPlaces(this.storage);
      const key = layoutKey(monitors);
      const kept = places.get(key);
      if (kept && kept.x === centre.x && kept.y === centre.y) return;
      this.storage.setItem(keptPlaceKey, encode(withKeptPlace(places, key, centre)));
    } catch {
      // Kept at the next chance: the next drag, walk or exit.
    }
  }
}

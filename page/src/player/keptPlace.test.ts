import { describe, expect, it } from 'vitest';
import { MemoryStorage } from '../settings/testing/memoryStorage';
import { fakeMonitor } from '../shell/testing/fakeShell';
import {
  keptLayoutsMax,
  keptPlaceKey,
  layoutKey,
  readKeptPlaces,
  startPlaceFor,
  withKeptPlace,
  type PhysicalPoint,
} from './keptPlace';

const left = fakeMonitor({ position: { x: 0, y: 0 }, size: { width: 1280, height: 800 } });
const right = fakeMonitor({
  position: { x: 1280, y: 0 },
  size: { width: 1920, height: 1080 },
  // A panel along its top.
  workArea: { position: { x: 1280, y: 32 }, size: { width: 1920, height: 1048 } },
});
const doubled = fakeMonitor({ scaleFactor: 2, size: { width: 2560, height: 1600 } });

describe('the monitor layout', () => {
  it('reads the same whatever order the host lists the monitors in, and differs with any monitor', () => {
    expect(layoutKey([left, right])).toBe(layoutKey([right, left]));
    expect(layoutKey([left])).not.toBe(layoutKey([left, right]));
    expect(layoutKey([left])).not.toBe(layoutKey([doubled]));
  });
});

describe('the kept places', () => {
  it.each([
    ['nothing stored', null],
    ['not JSON', '{'],
    ['not a list', '{"a": 1}'],
    ['entries of the wrong shape', '[[1, 2, 3], ["x", "a", 2], "y"]'],
  ])('counts %s as nothing kept', (_, text) => {
    const storage = new MemoryStorage();
    if (text !== null) storage.entries.set(keptPlaceKey, text);
    expect(readKeptPlaces(storage).size).toBe(0);
  });

  it('keeps the newest place of a layout and drops the oldest layouts beyond the limit', () => {
    let places = new Map<string, PhysicalPoint>();
    for (let layout = 0; layout <= keptLayoutsMax; layout += 1) {
      places = withKeptPlace(places, `layout ${layout}`, { x: layout, y: 0 });
    }
    expect(places.size).toBe(keptLayoutsMax);
    expect(places.has('layout 0')).toBe(false);
    places = withKeptPlace(places, 'layout 1', { x: 100, y: 5 });
    expect([...places.keys()].at(-1)).toBe('layout 1');
    expect(places.get('layout 1')).toEqual({ x: 100, y: 5 });
    places = withKeptPlace(places, 'new', { x: 0, y: 0 });
    expect(places.has('layout 2')).toBe(false);
    expect(places.has('layout 1')).toBe(true);
  });
});

describe('where the pet starts', () => {
  it.each([
    { name: 'where it was', centre: { x: 694 + 112, y: 8 + 112 }, monitors: [left], place: { x: 694, y: 8 } },
    { name: 'on the second monitor', centre: { x: 2000, y: 600 }, monitors: [left, right], place: { x: 1888, y: 488 } },
    {
      name: 'under a panel: wholly in the work area',
      centre: { x: 1400, y: 40 },
      monitors: [left, right],
      place: { x: 1288, y: 32 },
    },
    {
      name: 'at the edge: wholly on the monitor',
      centre: { x: 1279, y: 799 },
      monitors: [left],
      place: { x: 1056, y: 576 },
    },
    {
      name: 'at scale 2, in logical pixels',
      centre: { x: 1000, y: 600 },
      monitors: [doubled],
      place: { x: 388, y: 188 },
    },
    { name: 'nowhere, on a monitor that is gone', centre: { x: 2000, y: 600 }, monitors: [left], place: null },
    {
      name: 'nowhere, under the panel outside every work area',
      centre: { x: 1400, y: 10 },
      monitors: [right],
      place: null,
    },
  ])('$name', ({ centre, monitors, place }) => {
    expect(startPlaceFor(centre, monitors, 224, 1)).toEqual(place);
  });
});

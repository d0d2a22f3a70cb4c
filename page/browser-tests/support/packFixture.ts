import type { LoadedCustomAction, LoadedPack } from '../../src/model/loadedPack';
import { encodePng, type Rgb } from './png';

// A distinct, easily told apart colour for each frame of a sheet: the sheet number sets the
// red part, the frame number the green and blue parts.
export function frameColour(sheet: number, frame: number): Rgb {
  return [40 + sheet * 40, 20 + frame * 14, 240 - frame * 14];
}

// A 1024 × 1024 sheet of 4 × 4 frames, each frame filled with frameColour(sheet, frame); the
// left half of every frame is a shade darker, so a mirrored frame can be told apart.
export function sheetBase64(sheet: number): string {
  return encodePng(1024, 1024, (x, y) => {
    const frame = Math.floor(y / 256) * 4 + Math.floor(x / 256);
    const [r, g, b] = frameColour(sheet, frame);
    return x % 256 < 128 ? [r >> 1, g >> 1, b >> 1] : [r, g, b];
  }).toString('base64');
}

export const sheets = { idle: 0, walking: 1, sleeping: 2, dragging: 3, wave: 4 } as const;

export function customAction(overrides: Partial<LoadedCustomAction> = {}): LoadedCustomAction {
  return {
    id: 'wave',
    display_name: '揮手',
    playback: 'one-shot',
    duration_ms: 2000,
    sprite: sheetBase64(sheets.wave),
    ...overrides,
  };
}

// A whole pack whose four state sheets all differ; pass overrides to drop or change parts.
export function packFixture(overrides: Partial<LoadedPack> = {}): LoadedPack {
  return {
    package_name: 'lumo-test',
    display_name: '測試角色',
    idle: sheetBase64(sheets.idle),
    walking: sheetBase64(sheets.walking),
    sleeping: sheetBase64(sheets.sleeping),
    dragging: sheetBase64(sheets.dragging),
    durations_ms: { idle: 3200, walking: 1600, sleeping: 4000, dragging: 800 },
    custom_actions: [customAction()],
    ...overrides,
  };
}

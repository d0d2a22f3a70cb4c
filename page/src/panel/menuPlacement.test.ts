import { describe, expect, it } from 'vitest';
import { placeMenu, samePlacement } from './menuPlacement';

const button = (left: number, top: number, width = 100, height = 28) => ({ left, top, bottom: top + height, width });

describe('placeMenu', () => {
  // Six options: expected height 6 × 32 + 8 = 200, so the list needs 208 on its side.
  it.each([
    { name: 'below when there is room below', top: 100, viewportHeight: 650, listTop: 132 },
    { name: 'below when exactly 208 is free below', top: 650 - 208 - 28, viewportHeight: 650, listTop: 650 - 200 - 8 },
    {
      name: 'above when 207 is free below and more than 208 above',
      top: 650 - 207 - 28,
      viewportHeight: 650,
      listTop: 650 - 207 - 28 - 204,
    },
    { name: 'below, moved up, when neither side has room', top: 200, viewportHeight: 420, listTop: 420 - 200 - 8 },
    { name: 'below, moved up, when exactly 208 is free above', top: 208, viewportHeight: 420, listTop: 420 - 200 - 8 },
    { name: 'above when 220 is free above', top: 220, viewportHeight: 420, listTop: 16 },
  ])('opens $name', ({ top, viewportHeight, listTop }) => {
    const placement = placeMenu({ width: 260, height: viewportHeight }, button(20, top), 6);
    expect(placement.top).toBe(listTop);
  });

  it('never starts above the 8 px margin when opening above', () => {
    const placement = placeMenu({ width: 260, height: 240 }, button(20, 210), 6);
    expect(placement.top).toBe(8);
  });

  it.each([
    { viewportHeight: 650, maxHeight: 220 },
    { viewportHeight: 236, maxHeight: 220 },
    { viewportHeight: 200, maxHeight: 184 },
    { viewportHeight: 90, maxHeight: 80 },
    { viewportHeight: 40, maxHeight: 80 },
  ])('caps the list at $maxHeight in a window $viewportHeight tall', ({ viewportHeight, maxHeight }) => {
    expect(placeMenu({ width: 260, height: viewportHeight }, button(20, 10), 12).maxHeight).toBe(maxHeight);
  });

  it('estimates a long list at its cap when choosing a side', () => {
    // 12 options estimate 392, capped to 220: 228 needed, 232 free above.
    expect(placeMenu({ width: 260, height: 650 }, button(20, 232, 100, 400), 12).top).toBe(8);
  });

  it.each([
    { name: 'a narrow button gets 112', buttonWidth: 84, viewportWidth: 260, width: 112 },
    { name: 'a wide button keeps its width', buttonWidth: 150, viewportWidth: 260, width: 150 },
    {
      name: 'a button wider than the window gets the window less 16',
      buttonWidth: 300,
      viewportWidth: 260,
      width: 244,
    },
    { name: 'a window under 128 gives the window less 16', buttonWidth: 84, viewportWidth: 120, width: 104 },
    { name: 'a tiny window still gives 96', buttonWidth: 84, viewportWidth: 90, width: 96 },
  ])('width: $name', ({ buttonWidth, viewportWidth, width }) => {
    expect(placeMenu({ width: viewportWidth, height: 650 }, button(8, 10, buttonWidth), 4).width).toBe(width);
  });

  it.each([
    { name: 'follows the button', buttonLeft: 40, viewportWidth: 260, left: 40 },
    { name: 'ends 8 from the right edge', buttonLeft: 200, viewportWidth: 260, left: 260 - 112 - 8 },
    { name: 'starts 8 from the left edge', buttonLeft: 2, viewportWidth: 260, left: 8 },
    { name: 'prefers the left margin when it cannot fit', buttonLeft: 40, viewportWidth: 90, left: 8 },
  ])('left: $name', ({ buttonLeft, viewportWidth, left }) => {
    expect(placeMenu({ width: viewportWidth, height: 650 }, button(buttonLeft, 10, 84), 4).left).toBe(left);
  });
});

describe('samePlacement', () => {
  const placement = { top: 1, left: 2, width: 3, maxHeight: 4 };
  it.each([
    { other: null, same: false },
    { other: { ...placement }, same: true },
    { other: { ...placement, top: 9 }, same: false },
    { other: { ...placement, left: 9 }, same: false },
    { other: { ...placement, width: 9 }, same: false },
    { other: { ...placement, maxHeight: 9 }, same: false },
  ])('compares $other', ({ other, same }) => {
    expect(samePlacement(other, placement)).toBe(same);
  });
});

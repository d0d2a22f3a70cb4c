import { describe, expect, it } from 'vitest';
import { nearestScrollTop } from './nearestScrollTop';

describe('nearestScrollTop', () => {
  // A view 100 tall over items 30 tall.
  it.each([
    { name: 'item already in view stays put', scrollTop: 40, itemTop: 60, expected: 40 },
    { name: 'item touching both edges stays put', scrollTop: 60, itemTop: 60, expected: 60 },
    { name: 'item above the view aligns to the top', scrollTop: 80, itemTop: 40, expected: 40 },
    { name: 'item partly above aligns to the top', scrollTop: 50, itemTop: 40, expected: 40 },
    { name: 'item below the view aligns to the bottom', scrollTop: 0, itemTop: 200, expected: 130 },
    { name: 'item partly below aligns to the bottom', scrollTop: 0, itemTop: 90, expected: 20 },
  ])('$name', ({ scrollTop, itemTop, expected }) => {
    expect(nearestScrollTop(scrollTop, 100, itemTop, 30)).toBe(expected);
  });

  it('aligns an item taller than the view to its top', () => {
    expect(nearestScrollTop(0, 100, 150, 140)).toBe(150);
  });
});

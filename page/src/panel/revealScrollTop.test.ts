import { describe, expect, it } from 'vitest';
import { revealScrollTop } from './revealScrollTop';

// A view 100 tall over content scrolled by 50: it shows 50 to 150.
describe('revealScrollTop', () => {
  it.each([
    ['a target in view stays put', { top: 60, height: 20 }, null, 50],
    ['a target below comes up to the bottom edge', { top: 180, height: 20 }, null, 100],
    ['a target above comes down to the top edge', { top: 10, height: 20 }, null, 10],
    ['a target taller than the view shows its top', { top: 200, height: 150 }, null, 200],
    ['a companion above is kept in view with the target', { top: 180, height: 20 }, { top: 110, height: 30 }, 100],
    ['a companion that would need more room is let go', { top: 220, height: 20 }, { top: 110, height: 30 }, 140],
    [
      'a companion already in view with the target moves nothing',
      { top: 120, height: 20 },
      { top: 60, height: 30 },
      50,
    ],
    [
      'a target above, with a companion below that fits, comes to the top edge',
      { top: 10, height: 20 },
      { top: 80, height: 20 },
      10,
    ],
  ])('%s', (_label, target, companion, expected) => {
    expect(revealScrollTop(50, 100, target, companion)).toBe(expected);
  });
});

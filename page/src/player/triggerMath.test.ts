import { describe, expect, it } from 'vitest';
import { jitteredDelay, pickOne } from './triggerMath';

describe('jitteredDelay', () => {
  it.each([
    [2, 0, 90000],
    [2, 0.5, 120000],
    [2, 0.999999, 149999.97],
    [30, 0, 1350000],
    [30, 0.999999, 2249999.1],
    [0, 0, 45000],
    [0.5, 0.5, 60000],
  ])('%d minutes with r = %d gives about %d ms', (minutes, r, expected) => {
    expect(jitteredDelay(minutes, () => r)).toBe(Math.round(expected));
  });

  it('rounds halves up to whole milliseconds', () => {
    // 1 minute · (0.75 + 0.5 · r) with r chosen so the product ends in .5
    expect(jitteredDelay(1, () => 0.00005 / 3)).toBe(45001);
    expect(Number.isInteger(jitteredDelay(5, () => 0.123456789))).toBe(true);
  });
});

describe('pickOne', () => {
  it.each([
    [0, 'a'],
    [0.33, 'a'],
    [0.34, 'b'],
    [0.999, 'c'],
  ])('r = %d picks %s of three', (r, expected) => {
    expect(pickOne(['a', 'b', 'c'], () => r)).toBe(expected);
  });
});

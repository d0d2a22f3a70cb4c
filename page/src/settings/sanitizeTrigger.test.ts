import { describe, expect, it } from 'vitest';
import { defaultTrigger, sanitizeTrigger } from './sanitizeTrigger';

describe('sanitizeTrigger', () => {
  it.each([
    ['nothing', undefined],
    ['null', null],
    ['a number', 5],
    ['a text', 'onClick'],
    ['an array', [true, 1, 2]],
    ['a boolean', true],
  ])('gives the default trigger for %s', (_label, stored) => {
    expect(sanitizeTrigger(stored)).toEqual(defaultTrigger);
  });

  it.each([
    [{ onClick: true }, true],
    [{ onClick: 'true' }, false],
    [{ onClick: 1 }, false],
    [{ onClick: false }, false],
    [{}, false],
  ])('reads onClick %j as %s', (stored, expected) => {
    expect(sanitizeTrigger(stored).onClick).toBe(expected);
  });

  it.each([
    [1, 1],
    [3, 3],
    [5, 5],
    [10, 10],
    [20, 20],
    [0, 0],
    [4, 0],
    [7, 0],
    [2, 0],
    [30, 0],
    [-1, 0],
    ['5', 0],
    [null, 0],
    [5.5, 0],
  ])('reads idleAfterMinutes %j as %j', (stored, expected) => {
    expect(sanitizeTrigger({ idleAfterMinutes: stored }).idleAfterMinutes).toBe(expected);
  });

  it.each([
    [2, 2],
    [5, 5],
    [10, 10],
    [15, 15],
    [30, 30],
    [0, 0],
    [3, 0],
    [1, 0],
    [20, 0],
    ['2', 0],
    [true, 0],
  ])('reads randomEveryMinutes %j as %j', (stored, expected) => {
    expect(sanitizeTrigger({ randomEveryMinutes: stored }).randomEveryMinutes).toBe(expected);
  });

  it('keeps only the three trigger members and never shares the default object', () => {
    const result = sanitizeTrigger({ onClick: true, idleAfterMinutes: 3, randomEveryMinutes: 30, note: 'x' });
    expect(result).toEqual({ onClick: true, idleAfterMinutes: 3, randomEveryMinutes: 30 });
    expect(sanitizeTrigger(null)).not.toBe(defaultTrigger);
  });
});

import { describe, expect, it } from 'vitest';
import { effectiveSettings, petSizeOf, sleepDelayOf, wanderSpeedOf } from './effectiveSettings';
import { defaultSettings } from './settingsStore';

describe('wanderSpeedOf', () => {
  it.each([
    [10, 10],
    [55, 55],
    [100, 100],
    [12.5, 12.5],
    [0, 10],
    [5, 10],
    [-40, 10],
    [250, 100],
    ['fast', 10],
    ['50', 50],
    [null, 10],
    [true, 10],
    [{}, 10],
  ])('reads a stored %j as %d', (stored, expected) => {
    expect(wanderSpeedOf(stored)).toBe(expected);
  });
});

describe('sleepDelayOf', () => {
  it.each([
    [1, 1],
    [3, 3],
    [5, 5],
    [10, 10],
    [-3, 1],
    [0, 1],
    [2.5, 1],
    [7, 1],
    [20, 1],
    ['3', 1],
    [null, 1],
    [undefined, 1],
  ])('reads a stored %j as %d', (stored, expected) => {
    expect(sleepDelayOf(stored)).toBe(expected);
  });
});

describe('petSizeOf', () => {
  it.each([
    [50, 50],
    [75, 75],
    [100, 100],
    [125, 125],
    [150, 150],
    [200, 200],
    [0, 100],
    [300, 100],
    [110, 100],
    ['big', 100],
    ['150', 100],
    [null, 100],
    [undefined, 100],
  ])('reads a stored %j as %d', (stored, expected) => {
    expect(petSizeOf(stored)).toBe(expected);
  });
});

describe('effectiveSettings', () => {
  it('reads the defaults as they are', () => {
    expect(effectiveSettings(defaultSettings)).toEqual({
      wander: true,
      wanderSpeedPercent: 10,
      sleeping: true,
      sleepAfterMinutes: 1,
      useWalking: true,
      useDragging: true,
      allWorkspaces: false,
      statusIcon: true,
      petSizePercent: 100,
    });
  });

  it.each(['wander', 'sleeping', 'useWalking', 'useDragging', 'allWorkspaces', 'statusIcon'] as const)(
    'takes only true as %s on',
    (name) => {
      for (const [stored, on] of [
        [true, true],
        [false, false],
        [1, false],
        ['true', false],
        [null, false],
      ] as const) {
        expect(effectiveSettings({ ...defaultSettings, [name]: stored })[name]).toBe(on);
      }
    },
  );
});

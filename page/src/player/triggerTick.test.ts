import { describe, expect, it } from 'vitest';
import { action, randomFrom } from './testing/fixtures';
import { storedTriggerOf, triggerTick, type TriggerTickInput } from './triggerTick';
import type { RandomEntry } from './types';

const minute = 60000;

function tick(overrides: Partial<TriggerTickInput>) {
  return triggerTick({
    now: 10 * minute,
    lastActivityAt: 10 * minute,
    actions: [action('a'), action('b'), action('c')],
    storedTriggers: {},
    idleFired: new Set(),
    randomSchedule: new Map(),
    random: () => 0.5,
    ...overrides,
  });
}

describe('idle-after triggers', () => {
  it.each([
    [minute - 1, null],
    [minute, 'a'],
    [5 * minute, 'a'],
  ])('after %d ms idle plays %s', (idleFor, expected) => {
    const outcome = tick({ lastActivityAt: 10 * minute - idleFor, storedTriggers: { a: { idleAfterMinutes: 1 } } });
    expect(outcome.play).toBe(expected);
    expect([...outcome.idleFired]).toEqual(expected ? ['a'] : []);
  });

  it('does not fire again once fired in this stretch', () => {
    const outcome = tick({
      lastActivityAt: 0,
      storedTriggers: { a: { idleAfterMinutes: 1 } },
      idleFired: new Set(['a']),
    });
    expect(outcome.play).toBeNull();
  });

  it('marks every due idle trigger fired and plays one of them at random', () => {
    const input = { lastActivityAt: 0, storedTriggers: { a: { idleAfterMinutes: 5 }, c: { idleAfterMinutes: 5 } } };
    expect(tick({ ...input, random: () => 0 }).play).toBe('a');
    const outcome = tick({ ...input, random: () => 0.75 });
    expect(outcome.play).toBe('c');
    expect([...outcome.idleFired].sort()).toEqual(['a', 'c']);
  });

  it('lets a longer idle time fire later in the same stretch', () => {
    const outcome = tick({
      lastActivityAt: 0,
      storedTriggers: { a: { idleAfterMinutes: 5 }, b: { idleAfterMinutes: 10 } },
      idleFired: new Set(['a']),
    });
    expect(outcome.play).toBe('b');
  });

  it.each([
    ['4 minutes', { idleAfterMinutes: 4 }],
    ['a text', { idleAfterMinutes: '1' }],
    ['off', { idleAfterMinutes: 0 }],
  ])('never fires a stored value of %s', (_label, stored) => {
    expect(tick({ lastActivityAt: 0, storedTriggers: { a: stored } }).play).toBeNull();
  });
});

describe('random-every triggers', () => {
  it('arms a trigger when first seen instead of firing it', () => {
    const outcome = tick({ storedTriggers: { b: { randomEveryMinutes: 2 } }, random: () => 0 });
    expect(outcome.play).toBeNull();
    expect(outcome.randomSchedule.get('b')).toEqual({ minutes: 2, at: 10 * minute + 90000 });
  });

  it.each([
    [-1, null],
    [0, 'b'],
    [30000, 'b'],
  ])('fires at %d ms from its due time: %s', (offset, expected) => {
    const due = 10 * minute;
    const outcome = tick({
      now: due + offset,
      lastActivityAt: due + offset,
      storedTriggers: { b: { randomEveryMinutes: 2 } },
      randomSchedule: new Map([['b', { minutes: 2, at: due }]]),
      random: randomFrom(0, 0),
    });
    expect(outcome.play).toBe(expected);
    if (expected) expect(outcome.randomSchedule.get('b')).toEqual({ minutes: 2, at: due + offset + 90000 });
  });

  it('arms again, without firing, when its interval changed', () => {
    const outcome = tick({
      storedTriggers: { b: { randomEveryMinutes: 10 } },
      randomSchedule: new Map([['b', { minutes: 5, at: 0 }]]),
      random: () => 0,
    });
    expect(outcome.play).toBeNull();
    expect(outcome.randomSchedule.get('b')).toEqual({ minutes: 10, at: 10 * minute + 450000 });
  });

  it.each([
    ['switched off', { randomEveryMinutes: 0 }],
    ['a value not offered', { randomEveryMinutes: 3 }],
    ['missing', undefined],
  ])('drops the schedule of a trigger %s', (_label, stored) => {
    const outcome = tick({
      storedTriggers: stored ? { b: stored } : {},
      randomSchedule: new Map([['b', { minutes: 2, at: 0 }]]),
    });
    expect(outcome.randomSchedule.has('b')).toBe(false);
    expect(outcome.play).toBeNull();
  });

  it('keeps entries of actions the pack does not have, and hands back a quiet schedule unchanged', () => {
    const schedule = new Map<string, RandomEntry>([
      ['elsewhere', { minutes: 5, at: 0 }],
      ['b', { minutes: 2, at: 11 * minute }],
    ]);
    const outcome = tick({ storedTriggers: { b: { randomEveryMinutes: 2 } }, randomSchedule: schedule });
    expect(outcome.randomSchedule).toBe(schedule);
  });
});

describe('stored trigger look-up', () => {
  it.each([
    ['an inherited name', {}, 'constructor', undefined],
    ['a map that is null', null, 'a', undefined],
    ['a map that is a number', 5, 'a', undefined],
    ['an own entry', { a: { onClick: true } }, 'a', { onClick: true }],
  ])('finds nothing for %s, else the entry', (_label, map, id, expected) => {
    expect(storedTriggerOf(map, id)).toEqual(expected);
  });
});

describe('idle over random', () => {
  it('plays the idle trigger and re-arms the due random one from now', () => {
    const outcome = tick({
      lastActivityAt: 0,
      storedTriggers: { a: { randomEveryMinutes: 5 }, b: { idleAfterMinutes: 3 } },
      randomSchedule: new Map([['a', { minutes: 5, at: minute }]]),
      random: randomFrom(0, 0),
    });
    expect(outcome.play).toBe('b');
    expect(outcome.randomSchedule.get('a')).toEqual({ minutes: 5, at: 10 * minute + 225000 });
  });

  it('picks among several due random triggers at random and re-arms them all', () => {
    const outcome = tick({
      storedTriggers: { a: { randomEveryMinutes: 2 }, c: { randomEveryMinutes: 2 } },
      randomSchedule: new Map([
        ['a', { minutes: 2, at: 0 }],
        ['c', { minutes: 2, at: 0 }],
      ]),
      random: randomFrom(0, 0, 0.9),
    });
    expect(outcome.play).toBe('c');
    expect(outcome.randomSchedule.get('a')?.at).toBe(10 * minute + 90000);
    expect(outcome.randomSchedule.get('c')?.at).toBe(10 * minute + 90000);
  });
});

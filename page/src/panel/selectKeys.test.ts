import { describe, expect, it } from 'vitest';
import { selectKeyOutcome, type SelectKeyEffect } from './selectKeys';

interface Case {
  key: string;
  open: boolean;
  active?: number;
  count?: number;
  effect: SelectKeyEffect | null;
  preventDefault: boolean;
}

const cases: Case[] = [
  { key: 'ArrowDown', open: false, effect: { kind: 'open' }, preventDefault: true },
  { key: 'ArrowUp', open: false, effect: { kind: 'open' }, preventDefault: true },
  { key: 'Enter', open: false, effect: { kind: 'open' }, preventDefault: true },
  { key: ' ', open: false, effect: { kind: 'open' }, preventDefault: true },
  { key: 'Home', open: false, effect: null, preventDefault: false },
  { key: 'End', open: false, effect: null, preventDefault: false },
  { key: 'Escape', open: false, effect: null, preventDefault: false },
  { key: 'Tab', open: false, effect: null, preventDefault: false },
  { key: 'a', open: false, effect: null, preventDefault: false },

  { key: 'ArrowDown', open: true, active: 2, effect: { kind: 'highlight', index: 3 }, preventDefault: true },
  { key: 'ArrowDown', open: true, active: 5, effect: { kind: 'highlight', index: 0 }, preventDefault: true },
  { key: 'ArrowUp', open: true, active: 2, effect: { kind: 'highlight', index: 1 }, preventDefault: true },
  { key: 'ArrowUp', open: true, active: 0, effect: { kind: 'highlight', index: 5 }, preventDefault: true },
  { key: 'Home', open: true, active: 4, effect: { kind: 'highlight', index: 0 }, preventDefault: true },
  { key: 'End', open: true, active: 1, effect: { kind: 'highlight', index: 5 }, preventDefault: true },
  { key: 'Enter', open: true, active: 3, effect: { kind: 'choose', index: 3 }, preventDefault: true },
  { key: ' ', open: true, active: 4, effect: { kind: 'choose', index: 4 }, preventDefault: true },
  { key: 'Escape', open: true, active: 4, effect: { kind: 'close' }, preventDefault: true },
  { key: 'Tab', open: true, active: 1, effect: null, preventDefault: false },
  { key: 'PageDown', open: true, active: 1, effect: null, preventDefault: false },

  { key: 'ArrowDown', open: true, active: 0, count: 1, effect: { kind: 'highlight', index: 0 }, preventDefault: true },
  { key: 'ArrowDown', open: true, active: 0, count: 0, effect: { kind: 'highlight', index: 0 }, preventDefault: true },
  { key: 'ArrowUp', open: true, active: 0, count: 0, effect: { kind: 'highlight', index: 0 }, preventDefault: true },
];

describe('selectKeyOutcome', () => {
  it.each(cases)(
    '$key with the list open=$open at $active of $count',
    ({ key, open, active = 0, count = 6, effect, preventDefault }) => {
      expect(selectKeyOutcome(key, open, active, count)).toEqual({ effect, preventDefault });
    },
  );
});

import { describe, expect, it } from 'vitest';
import { defaultSettings } from '../settings/settingsStore';
import { spriteViewOf } from './spriteView';
import { action, pack, playerState } from './testing/fixtures';
import type { PlayerState } from './types';

function stateWith(overrides: Partial<PlayerState> = {}, settings: Partial<PlayerState['settings']> = {}): PlayerState {
  return playerState({
    settings: { ...defaultSettings, ...settings },
    currentPack: pack({
      custom_actions: [
        action('wave', { duration_ms: 2000 }),
        action('spin', { playback: 'loop', duration_ms: 900 }),
        action('wave', { sprite: 'second-wave' }),
      ],
    }),
    ...overrides,
  });
}

describe('shown state', () => {
  it.each([
    ['nothing set', {}, {}, 'idle'],
    ['dragging', { isDragging: true }, {}, 'dragging'],
    ['dragging over walking and sleeping', { isDragging: true, isWalking: true, isSleeping: true }, {}, 'dragging'],
    [
      'dragging with the switch off, even if walking',
      { isDragging: true, isWalking: true },
      { useDragging: false },
      'idle',
    ],
    [
      'dragging with the switch off, even if asleep',
      { isDragging: true, isSleeping: true },
      { useDragging: false },
      'idle',
    ],
    ['walking', { isWalking: true }, {}, 'walking'],
    ['walking with the switch off', { isWalking: true }, { useWalking: false }, 'idle'],
    ['walking over sleeping', { isWalking: true, isSleeping: true }, {}, 'walking'],
    ['sleeping', { isSleeping: true }, {}, 'sleeping'],
    ['sleeping with the switch off', { isSleeping: true }, { sleeping: false }, 'idle'],
  ] as const)('%s shows %s', (_label, flags, settings, expected) => {
    expect(spriteViewOf(stateWith(flags, settings)).shownState).toBe(expected);
  });

  it.each([
    ['dragging', { isDragging: true }, { dragging: null }],
    ['walking', { isWalking: true }, { walking: '' }],
    ['sleeping', { isSleeping: true }, { sleeping: null }],
  ] as const)('shows idle for %s when the pack lacks that sheet', (_label, flags, missing) => {
    const view = spriteViewOf(stateWith({ ...flags, currentPack: pack(missing) }));
    expect(view.shownState).toBe('idle');
    expect(view.image).toBe('idle-sheet');
  });

  it('shows nothing but idle at 3000 ms without a pack', () => {
    const view = spriteViewOf(stateWith({ currentPack: null, isDragging: true }));
    expect(view).toMatchObject({ shownState: 'idle', image: null, durationMs: 3000, animationKey: 'idle' });
  });
});

describe('image, cycle length and playback', () => {
  it.each([
    ['idle', {}, 'idle-sheet', 3000],
    ['walking', { isWalking: true }, 'walking-sheet', 1200],
    ['sleeping', { isSleeping: true }, 'sleeping-sheet', 4000],
    ['dragging', { isDragging: true }, 'dragging-sheet', 800],
  ] as const)('%s uses its own sheet and duration', (_label, flags, image, duration) => {
    expect(spriteViewOf(stateWith(flags))).toMatchObject({ image, durationMs: duration, playback: 'loop' });
  });

  it.each([
    ['the idle duration when the state has none', { idle: 2500 }, 2500],
    ['3000 ms when neither is there', {}, 3000],
    ['3001 ms as given', { walking: 3001 }, 3001],
  ])('uses %s', (_label, durations, expected) => {
    const view = spriteViewOf(stateWith({ isWalking: true, currentPack: pack({ durations_ms: durations }) }));
    expect(view.durationMs).toBe(expected);
  });

  it('plays the first action with the id, once, with its own sheet and length', () => {
    const view = spriteViewOf(stateWith({ activeAction: { id: 'wave', token: 3 } }));
    expect(view).toMatchObject({
      image: 'sprite-of-wave',
      durationMs: 2000,
      playback: 'once',
      animationKey: 'action-3',
      className: 'sprite sprite-custom-action sprite-once',
    });
  });

  it('loops a "loop" action', () => {
    const view = spriteViewOf(stateWith({ activeAction: { id: 'spin', token: 1 } }));
    expect(view).toMatchObject({ durationMs: 900, playback: 'loop', className: 'sprite sprite-custom-action' });
  });

  it('falls back to the state when the active action is not in the pack, keeping the action key', () => {
    const view = spriteViewOf(stateWith({ activeAction: { id: 'gone', token: 7 }, isSleeping: true }));
    expect(view).toMatchObject({ shownAction: null, image: 'sleeping-sheet', animationKey: 'action-7' });
  });
});

describe('mirror, shadow and key', () => {
  it.each([
    ['walking left', { isWalking: true, facingLeft: true }, {}, true],
    ['walking right', { isWalking: true, facingLeft: false }, {}, false],
    ['walking left with the idle sheet', { isWalking: true, facingLeft: true }, { useWalking: false }, false],
    ['idle facing left', { facingLeft: true }, {}, false],
    ['dragging facing left', { isDragging: true, facingLeft: true }, {}, false],
  ] as const)('%s mirrored: %s', (_label, flags, settings, mirrored) => {
    expect(spriteViewOf(stateWith(flags, settings)).mirrored).toBe(mirrored);
  });

  it('keeps mirroring a walk to the left while an action plays over it', () => {
    const view = spriteViewOf(stateWith({ isWalking: true, facingLeft: true, activeAction: { id: 'wave', token: 1 } }));
    expect(view.mirrored).toBe(true);
  });

  it.each([
    ['sleeping', { isSleeping: true }, true, 'sprite sprite-sleeping'],
    [
      'an action while asleep',
      { isSleeping: true, activeAction: { id: 'wave', token: 1 } },
      false,
      'sprite sprite-custom-action sprite-once',
    ],
    ['idle', {}, false, 'sprite sprite-idle'],
  ] as const)('%s has the sleeping shadow: %s', (_label, flags, sleepingShadow, className) => {
    expect(spriteViewOf(stateWith(flags))).toMatchObject({ sleepingShadow, className });
  });

  it('keys the box by the shown state, or by the token while an action is set', () => {
    expect(spriteViewOf(stateWith({ isWalking: true })).animationKey).toBe('walking');
    expect(spriteViewOf(stateWith({ activeAction: { id: 'wave', token: 12 } })).animationKey).toBe('action-12');
  });
});

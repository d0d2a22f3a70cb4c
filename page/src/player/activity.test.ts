// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { defaultSettings } from '../settings/settingsStore';
import { activityOf, type Activity } from './activity';
import { pack, playerState } from './testing/fixtures';
import type { PlayerState } from './types';

// A pet with a pack, the default settings and nothing going on.
function freePet(overrides: Partial<PlayerState> = {}): PlayerState {
  return playerState({ currentPack: pack(), ...overrides });
}

const nothing: Activity = { wander: false, sleep: false, triggers: false };

describe('activityOf', () => {
  it.each<{ name: string; state: PlayerState; free: Activity }>([
    { name: 'a free pet', state: freePet(), free: { wander: true, sleep: true, triggers: true } },
    { name: 'no pack', state: freePet({ currentPack: null }), free: nothing },
    { name: 'the panel open', state: freePet({ panelOpen: true }), free: nothing },
    { name: 'a drag', state: freePet({ isDragging: true }), free: nothing },
    { name: 'a playing action', state: freePet({ activeAction: { id: 'wave', token: 1 } }), free: nothing },
    { name: 'a walk', state: freePet({ isWalking: true }), free: { wander: true, sleep: false, triggers: false } },
    { name: 'sleep', state: freePet({ isSleeping: true }), free: { wander: false, sleep: true, triggers: true } },
    {
      name: 'the window hidden under a fullscreen window',
      state: freePet({ windowHidden: true }),
      free: { wander: false, sleep: true, triggers: true },
    },
    {
      name: 'the wander switch off',
      state: freePet({ settings: { ...defaultSettings, wander: false } }),
      free: { wander: false, sleep: true, triggers: true },
    },
    {
      name: 'a stored wander switch that only looks on',
      state: freePet({ settings: { ...defaultSettings, wander: 'true' } }),
      free: { wander: false, sleep: true, triggers: true },
    },
    {
      name: 'a walk and sleep at once',
      state: freePet({ isWalking: true, isSleeping: true }),
      free: nothing,
    },
  ])('with $name', ({ state, free }) => {
    expect(activityOf(state)).toEqual(free);
  });
});

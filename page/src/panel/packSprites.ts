import type { LoadedPack } from '../player/types';

export type OptionalSprite = 'walking' | 'sleeping' | 'dragging';

// A sprite is there only when the pack carries actual image text for it.
export function hasSprite(pack: LoadedPack, sprite: OptionalSprite): boolean {
  const text: unknown = pack[sprite];
  return typeof text === 'string' && text.length > 0;
}

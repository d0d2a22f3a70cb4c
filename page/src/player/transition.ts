import type { Bookkeeping, PlayerState } from './types';

// Everything one event changes: in the state the views read and in the controller's own
// bookkeeping. The store applies it whole, once, so no view or follower sees a step between.
export interface Transition {
  state?: Partial<PlayerState>;
  books?: Partial<Bookkeeping>;
}

// The parts merged in order: a later part's value wins, as if each were applied after the one
// before it.
export function combine(...parts: readonly Transition[]): Transition {
  return {
    state: Object.assign({}, ...parts.map((part) => part.state)),
    books: Object.assign({}, ...parts.map((part) => part.books)),
  };
}

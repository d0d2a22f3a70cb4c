import type { Transition } from './transition';
import type { Bookkeeping, PlayerState } from './types';

// Holds the state the views read and the bookkeeping beside it. A transition that changes the
// state replaces it, lets `react` keep the work hanging on it in step, then tells every
// subscriber once; one that changes only the bookkeeping tells nobody.
export class PlayerStore {
  private state: PlayerState;
  private books: Bookkeeping;
  private readonly listeners = new Set<() => void>();

  constructor(
    state: PlayerState,
    books: Bookkeeping,
    private readonly react: (previous: PlayerState, next: PlayerState) => void,
  ) {
    this.state = state;
    this.books = books;
  }

  getState(): PlayerState {
    return this.state;
  }

  getBookkeeping(): Readonly<Bookkeeping> {
    return this.books;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  unsubscribeAll(): void {
    this.listeners.clear();
  }

  apply(transition: Transition): void {
    if (transition.books) this.books = { ...this.books, ...transition.books };
    const patch = transition.state ?? {};
    const previous = this.state;
    const changed = (Object.keys(patch) as Array<keyof PlayerState>).some(
      (key) => !Object.is(previous[key], patch[key]),
    );
    if (!changed) return;
    this.state = { ...previous, ...patch };
    this.react(previous, this.state);
    for (const listener of [...this.listeners]) listener();
  }
}

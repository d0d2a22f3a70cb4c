import type { KeyValueStorage } from '../settingsStore';

// Storage for tests: a map whose writes can be made to fail.
export class MemoryStorage implements KeyValueStorage {
  readonly entries = new Map<string, string>();
  refuseWrites: string | null = null;
  writes = 0;

  constructor(initial: Record<string, string> = {}) {
    for (const [key, value] of Object.entries(initial)) this.entries.set(key, value);
  }

  getItem(key: string): string | null {
    return this.entries.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (this.refuseWrites !== null) throw new Error(this.refuseWrites);
    this.writes += 1;
    this.entries.set(key, value);
  }
}

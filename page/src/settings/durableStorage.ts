import { failureText } from '../shell/shell';
import type { KeyValueStorage } from './settingsStore';

// The page's stored texts by their storage keys, as the host keeps a copy of them.
export type StoredRecord = Record<string, string>;

// The host's durable copy of the record.
export interface RecordCopy {
  savedRecord(): Promise<StoredRecord | null>;
  saveRecord(record: StoredRecord): Promise<void>;
}

export const saveProblemPrefix = '設定無法保存（';
export const saveProblemSuffix = '），這次的變更只在程式結束前有效';
// While the copy cannot be written, it is tried again this often: once the disk has room
// again, the change is kept without the user making it twice.
export const saveRetryMs = 5000;
// A save the host has not answered this long after it was sent waits on a slow or stalled disk
// (a home on a network share that stopped answering); the panel says so until it is written.
export const saveWaitingMs = 5000;
export const saveWaitingText = '設定還在寫入中…';

// The page's storage with the host's durable copy behind it. The web view writes its storage
// lazily and may lose it (a full disk at start, a kill just after a change), so the copy is
// what counts: at start its texts win over the storage's and are written back into it, and
// every change is sent to the host whole. A storage that refuses a write loses nothing while
// the copy is kept; a copy that cannot be kept is told to the listener of `reportProblems` with
// the host's reason, and an empty text once it is kept again; a save still unanswered after
// `saveWaitingMs` is told as `saveWaitingText` until its answer comes.
export class DurableStorage implements KeyValueStorage {
  private readonly values = new Map<string, string>();
  private saving = false;
  private changedWhileSaving = false;
  private retryTimer: ReturnType<typeof setTimeout> | null = null;
  private problem = '';
  private listener: (problem: string) => void = () => {};

  constructor(
    private readonly storage: KeyValueStorage,
    private readonly keys: readonly string[],
    copy: StoredRecord | null,
    private readonly host: RecordCopy,
  ) {
    for (const key of keys) {
      const kept = copy?.[key];
      if (typeof kept === 'string') {
        this.values.set(key, kept);
        this.restore(key, kept);
      } else {
        const stored = this.read(key);
        if (stored !== null) this.values.set(key, stored);
      }
    }
  }

  // The listener hears the problem there is now at once, then every change of it.
  reportProblems(listener: (problem: string) => void): void {
    this.listener = listener;
    listener(this.problem);
  }

  getItem(key: string): string | null {
    if (!this.keys.includes(key)) return this.storage.getItem(key);
    return this.values.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (!this.keys.includes(key)) {
      this.storage.setItem(key, value);
      return;
    }
    this.values.set(key, value);
    try {
      this.storage.setItem(key, value);
    } catch {
      // The copy below keeps the change.
    }
    void this.save();
  }

  // One save at a time, each of the whole record as it is when it starts; a change made
  // meanwhile is saved once more right after.
  private async save(): Promise<void> {
    if (this.saving) {
      this.changedWhileSaving = true;
      return;
    }
    this.saving = true;
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
    const waiting = setTimeout(() => this.tell(saveWaitingText), saveWaitingMs);
    try {
      await this.host.saveRecord(Object.fromEntries(this.values));
      this.tell('');
    } catch (failure) {
      this.tell(saveProblemPrefix + failureText(failure) + saveProblemSuffix);
      this.retryTimer = setTimeout(() => void this.save(), saveRetryMs);
    } finally {
      clearTimeout(waiting);
      this.saving = false;
    }
    if (this.changedWhileSaving) {
      this.changedWhileSaving = false;
      await this.save();
    }
  }

  private tell(problem: string): void {
    this.problem = problem;
    this.listener(problem);
  }

  private read(key: string): string | null {
    try {
      return this.storage.getItem(key);
    } catch {
      return null;
    }
  }

  private restore(key: string, value: string): void {
    if (this.read(key) === value) return;
    try {
      this.storage.setItem(key, value);
    } catch {
      // The copy still holds it.
    }
  }
}

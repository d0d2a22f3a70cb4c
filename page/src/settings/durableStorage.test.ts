import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '../shell/testing/fakeShell';
import {
  DurableStorage,
  saveProblemPrefix,
  saveProblemSuffix,
  saveRetryMs,
  saveWaitingMs,
  saveWaitingText,
  type StoredRecord,
} from './durableStorage';
import { lastPackKey, settingsKey } from './settingsStore';
import { MemoryStorage } from './testing/memoryStorage';

const keys = [settingsKey, lastPackKey];
const full = '磁碟已滿：/home/me/.local/share/lumo-pet-player';
const fullLine = saveProblemPrefix + full + saveProblemSuffix;

function setUp(stored: Record<string, string>, copy: StoredRecord | null) {
  const storage = new MemoryStorage(stored);
  const host = new FakeShell();
  host.record = copy;
  const durable = new DurableStorage(storage, keys, copy, host);
  const problems: string[] = [];
  durable.reportProblems((problem) => problems.push(problem));
  return { storage, host, durable, problems };
}

// Lets the host's pending answers arrive.
async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await Promise.resolve();
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('DurableStorage at start', () => {
  it.each([
    // The web view lost its file, or wrote only part of the last change before a kill.
    ['an empty storage', {}],
    ['a storage behind the copy', { [settingsKey]: '{"wander":true}', [lastPackKey]: '/old.zip' }],
  ])('reads the copy over %s and writes it back into the storage', (_label, stored) => {
    const copy = { [settingsKey]: '{"wander":false}', [lastPackKey]: '/new.zip' };
    const { storage, durable } = setUp(stored, copy);
    expect(durable.getItem(settingsKey)).toBe('{"wander":false}');
    expect(durable.getItem(lastPackKey)).toBe('/new.zip');
    expect(Object.fromEntries(storage.entries)).toEqual(copy);
  });

  it('reads the storage where the copy has no text, as after an update from a program without it', () => {
    const { durable } = setUp(
      { [settingsKey]: '{"sleeping":false}', [lastPackKey]: '/p.zip' },
      { [settingsKey]: '{}' },
    );
    expect(durable.getItem(settingsKey)).toBe('{}');
    expect(durable.getItem(lastPackKey)).toBe('/p.zip');
  });

  it('starts with nothing when neither has a record', () => {
    const { durable, problems } = setUp({}, null);
    expect(durable.getItem(settingsKey)).toBeNull();
    expect(problems).toEqual(['']);
  });
});

describe('DurableStorage saves', () => {
  it('send the whole record to the host and write the storage too', async () => {
    const { storage, host, durable } = setUp({ [lastPackKey]: '/p.zip' }, null);
    durable.setItem(settingsKey, '{"wander":false}');
    await settle();
    expect(host.record).toEqual({ [settingsKey]: '{"wander":false}', [lastPackKey]: '/p.zip' });
    expect(storage.entries.get(settingsKey)).toBe('{"wander":false}');
  });

  it('lose nothing when the storage refuses a write, as a full quota does', async () => {
    const { storage, host, durable, problems } = setUp({}, null);
    storage.refuseWrites = 'The quota has been exceeded.';
    durable.setItem(lastPackKey, '/p.zip');
    await settle();
    expect(durable.getItem(lastPackKey)).toBe('/p.zip');
    expect(host.record).toEqual({ [lastPackKey]: '/p.zip' });
    expect(problems).toEqual(['', '']);
  });

  it('keep the change for this run, say why it is not kept, and try again until it is', async () => {
    const { host, durable, problems } = setUp({}, { [settingsKey]: '{"wander":true}' });
    host.fail('saveRecord', full);
    durable.setItem(settingsKey, '{"wander":false}');
    await settle();
    expect(durable.getItem(settingsKey)).toBe('{"wander":false}');
    expect(host.record).toEqual({ [settingsKey]: '{"wander":true}' });
    expect(problems.at(-1)).toBe(fullLine);

    host.succeed('saveRecord');
    await vi.advanceTimersByTimeAsync(saveRetryMs - 1);
    expect(host.callsOf('saveRecord')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await settle();
    expect(host.callsOf('saveRecord')).toHaveLength(2);
    expect(host.record).toEqual({ [settingsKey]: '{"wander":false}' });
    expect(problems.at(-1)).toBe('');
    // Kept now: no more tries.
    await vi.advanceTimersByTimeAsync(saveRetryMs * 3);
    expect(host.callsOf('saveRecord')).toHaveLength(2);
  });

  it('go one at a time, the last one with every change made meanwhile', async () => {
    const { host, durable } = setUp({}, null);
    host.hold('saveRecord');
    durable.setItem(settingsKey, '1');
    durable.setItem(settingsKey, '2');
    durable.setItem(lastPackKey, '/p.zip');
    await settle();
    expect(host.waitingCount('saveRecord')).toBe(1);
    host.release('saveRecord');
    await settle();
    expect(host.callsOf('saveRecord')).toEqual([
      [{ [settingsKey]: '1' }],
      [{ [settingsKey]: '2', [lastPackKey]: '/p.zip' }],
    ]);
    expect(host.record).toEqual({ [settingsKey]: '2', [lastPackKey]: '/p.zip' });
  });

  it.each([
    ['is written at last', null, ''],
    ['fails at last', full, fullLine],
  ])('say so while the host has not answered one for a while, until it %s', async (_label, failure, last) => {
    const { host, durable, problems } = setUp({}, null);
    host.hold('saveRecord');
    durable.setItem(settingsKey, '1');
    await vi.advanceTimersByTimeAsync(saveWaitingMs - 1);
    expect(problems).toEqual(['']);
    await vi.advanceTimersByTimeAsync(1);
    expect(problems).toEqual(['', saveWaitingText]);
    // A change made meanwhile waits for the stalled save, then goes whole.
    durable.setItem(settingsKey, '2');
    if (failure !== null) host.fail('saveRecord', failure);
    host.release('saveRecord');
    await settle();
    expect(problems.at(-1)).toBe(last);
    if (failure === null) {
      expect(host.callsOf('saveRecord')).toEqual([[{ [settingsKey]: '1' }], [{ [settingsKey]: '2' }]]);
      expect(host.record).toEqual({ [settingsKey]: '2' });
      // Answered saves leave no waiting line behind.
      await vi.advanceTimersByTimeAsync(saveWaitingMs * 2);
      expect(problems.at(-1)).toBe('');
    }
  });

  it('leave keys it does not keep to the storage alone', async () => {
    const { storage, host, durable } = setUp({}, null);
    durable.setItem('other', 'x');
    await settle();
    expect(storage.entries.get('other')).toBe('x');
    expect(durable.getItem('other')).toBe('x');
    expect(host.callsOf('saveRecord')).toEqual([]);
  });
});

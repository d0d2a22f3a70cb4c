import { describe, expect, it, vi } from 'vitest';
import type { LoadedPack } from '../model/loadedPack';
import { lastPackKey } from '../settings/settingsStore';
import { MemoryStorage } from '../settings/testing/memoryStorage';
import { FakeShell } from '../shell/testing/fakeShell';
import type { PlayerController } from './controller';
import { packReadingNoticeMs } from './packImport';
import { action, pack, packPath, recordOf, settle, type Setup } from './testing/fixtures';
import { controllerFixture } from './testing/controllerFixture';

let controller: PlayerController;

const fixture = controllerFixture(5_000_000);

function make(options: Setup = {}) {
  const made = fixture.make({ ...options, settings: { wander: false, ...options.settings } });
  controller = made.controller;
  return made;
}

const dialogOptions = {
  multiple: false,
  title: '匯入 LumoPack',
  filters: [
    { name: 'LumoPack 角色包', extensions: ['zip'] },
    { name: '所有檔案', extensions: ['*'] },
  ],
};

describe('start-up restore', () => {
  it('with nothing stored, calls nothing and opens the panel on its empty state', async () => {
    const { shell } = make();
    expect(controller.getState().panelOpen).toBe(true);
    controller.pageShown();
    await settle();
    expect(shell.callsOf('invoke')).toEqual([]);
    expect(controller.getState()).toMatchObject({ panelOpen: true, currentPack: null, errorText: '' });
  });

  it('loads the stored pack once, closed panel', async () => {
    const loaded = pack();
    const { shell, storage } = make({ loaded });
    expect(controller.getState().panelOpen).toBe(false);
    controller.pageShown();
    controller.pageShown();
    await settle();
    expect(shell.callsOf('invoke')).toEqual([['load_pack_from_path', { path: packPath }]]);
    expect(controller.getState()).toMatchObject({ panelOpen: false, currentPack: loaded, errorText: '' });
    expect(storage.getItem(lastPackKey)).toBe(packPath);
  });

  it('opens the panel with the host text when the stored pack fails, keeping the path', async () => {
    const shell = new FakeShell();
    shell.packs.set(packPath, new Error('無法開啟角色包：No such file'));
    const storage = new MemoryStorage({ [lastPackKey]: packPath });
    make({ shell, storage });
    controller.pageShown();
    await settle();
    expect(shell.callsOf('invoke')).toHaveLength(1);
    expect(controller.getState()).toMatchObject({
      panelOpen: true,
      currentPack: null,
      errorText: '無法開啟角色包：No such file',
    });
    expect(storage.getItem(lastPackKey)).toBe(packPath);
  });

  it('names the pack in the panel while its read waits on the disk, and the newest load only', async () => {
    const { shell } = make({ loaded: pack() });
    shell.packs.set('/other.zip', pack({ display_name: 'other' }));
    shell.hold('invoke');
    controller.pageShown();
    await vi.advanceTimersByTimeAsync(packReadingNoticeMs - 1);
    expect(controller.getState().packReading).toBe('');
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().packReading).toBe(packPath);
    // A newer load clears the line, and names its own path once it waits as long.
    void controller.loadPack('/other.zip');
    expect(controller.getState().packReading).toBe('');
    await vi.advanceTimersByTimeAsync(packReadingNoticeMs);
    expect(controller.getState().packReading).toBe('/other.zip');
    shell.release('invoke');
    await settle();
    expect(controller.getState()).toMatchObject({ packReading: '', currentPack: { display_name: 'other' } });
  });

  it('shows the badge where the pet stands while the stored pack waits on the disk, and the pet once it comes', async () => {
    const { shell } = make({ loaded: pack() });
    shell.hold('invoke');
    controller.pageShown();
    await vi.advanceTimersByTimeAsync(packReadingNoticeMs - 1);
    // A short wait keeps the stage its size, for the pack that is on its way.
    expect(shell.callsOf('setSize').at(-1)).toEqual([224, 224]);
    await vi.advanceTimersByTimeAsync(1);
    await settle();
    expect(shell.callsOf('setSize').at(-1)).toEqual([72, 72]);
    shell.release('invoke');
    await settle();
    expect(controller.getState().currentPack).not.toBeNull();
    expect(shell.callsOf('setSize').at(-1)).toEqual([224, 224]);
  });

  it('treats an empty stored path as none', () => {
    const { shell } = make({ storage: new MemoryStorage({ [lastPackKey]: '' }) });
    controller.pageShown();
    expect(controller.getState().panelOpen).toBe(true);
    expect(shell.callsOf('invoke')).toEqual([]);
  });
});

describe('importPack', () => {
  it('asks the dialog for one zip file and loads the chosen path', async () => {
    const { shell, storage } = make();
    const chosen = pack({ display_name: 'Chosen' });
    shell.packs.set('/tmp/chosen.zip', chosen);
    shell.dialogAnswers.push('/tmp/chosen.zip');
    await controller.importPack();
    expect(shell.callsOf('openFileDialog')).toEqual([[dialogOptions]]);
    expect(controller.getState()).toMatchObject({ currentPack: chosen, panelOpen: false, errorText: '' });
    expect(storage.getItem(lastPackKey)).toBe('/tmp/chosen.zip');
  });

  it('starts triggers and the activity clock afresh after a success', async () => {
    const { shell } = make({
      loaded: pack({ custom_actions: [action('wave', { playback: 'loop' })] }),
      settings: { actionTriggers: { wave: { randomEveryMinutes: 2 } } },
    });
    controller.pageShown();
    await settle();
    await vi.advanceTimersByTimeAsync(2000);
    controller.playAction('wave', false);
    expect(controller.getBookkeeping().randomSchedule.size).toBe(1);
    controller.onStageContextMenu();
    shell.dialogAnswers.push(packPath);
    await vi.advanceTimersByTimeAsync(1000);
    await controller.importPack();
    expect(recordOf(controller)).toMatchObject({
      activeAction: null,
      isWalking: false,
      isSleeping: false,
      panelOpen: false,
      lastActivityAt: Date.now(),
    });
    expect(controller.getBookkeeping().randomSchedule.size).toBe(0);
    expect(controller.getBookkeeping().idleFired.size).toBe(0);
  });

  it('keeps the old pack playing and shows the text when the new one fails', async () => {
    const old = pack();
    const { shell } = make({ loaded: old });
    controller.pageShown();
    await settle();
    controller.onStageContextMenu();
    shell.packs.set('/bad.zip', new Error('角色包格式錯誤：manifest.json'));
    shell.dialogAnswers.push('/bad.zip');
    await controller.importPack();
    expect(controller.getState()).toMatchObject({
      currentPack: old,
      panelOpen: true,
      errorText: '角色包格式錯誤：manifest.json',
    });
  });

  it('changes nothing when the dialog is cancelled, leaving an earlier error on show', async () => {
    const { shell } = make();
    shell.dialogAnswers.push('/missing.zip', null);
    await controller.importPack();
    const before = controller.getState();
    expect(before.errorText).toBe('no pack at /missing.zip');
    await controller.importPack();
    expect(controller.getState()).toMatchObject({ errorText: before.errorText, panelOpen: true, currentPack: null });
    expect(shell.callsOf('invoke')).toHaveLength(1);
  });

  it('shows the dialog failure after its prefix and leaves the panel as it is', async () => {
    const { shell } = make();
    shell.fail('openFileDialog', 'portal unavailable');
    await controller.importPack();
    expect(controller.getState()).toMatchObject({
      errorText: '無法開啟檔案選擇器：portal unavailable',
      panelOpen: true,
    });
  });

  it('resets activity before the dialog opens', async () => {
    const { shell } = make({ loaded: pack({ custom_actions: [action('spin', { playback: 'loop' })] }) });
    controller.pageShown();
    await settle();
    controller.playAction('spin');
    shell.hold('openFileDialog');
    void controller.importPack();
    expect(controller.getState().activeAction).toBeNull();
  });

  it('clears the error text when the next load begins', async () => {
    const { shell } = make();
    shell.dialogAnswers.push('/missing.zip');
    await controller.importPack();
    shell.packs.set('/slow.zip', pack());
    shell.hold('invoke');
    void controller.loadPack('/slow.zip');
    expect(controller.getState().errorText).toBe('');
    shell.release('invoke');
    await settle();
    expect(controller.getState().currentPack).not.toBeNull();
  });
});

interface Deferred {
  resolve: (p: LoadedPack) => void;
  reject: (e: Error) => void;
}

describe('loads that overlap', () => {
  function deferredInvoke(shell: FakeShell) {
    const answers = new Map<string, Deferred>();
    shell.invoke = <T>(_command: string, args: Record<string, unknown>) =>
      new Promise<T>((resolve, reject) => {
        answers.set(String(args.path), { resolve: resolve as (p: LoadedPack) => void, reject });
      });
    return answers;
  }

  // The stored pack lies on a share that stopped answering and the user imports another: the
  // import wins, and whatever the stalled read brings once the share answers is dropped.
  it.each([
    ['a pack', (answer: Deferred) => answer.resolve(pack({ display_name: 'late' }))],
    ['a failure', (answer: Deferred) => answer.reject(new Error('無法開啟角色包：Input/output error'))],
  ])('drops %s that an older load brings after the newer one answered', async (_label, settleLate) => {
    const { shell, storage } = make();
    const answers = deferredInvoke(shell);
    const first = controller.loadPack('/stalled/first.zip');
    const second = controller.loadPack('/second.zip');
    const secondPack = pack({ display_name: 'second' });
    answers.get('/second.zip')?.resolve(secondPack);
    expect(await second).toBe(true);
    expect(storage.getItem(lastPackKey)).toBe('/second.zip');
    settleLate(answers.get('/stalled/first.zip')!);
    expect(await first).toBe(false);
    expect(controller.getState()).toMatchObject({ currentPack: secondPack, errorText: '', panelOpen: false });
    expect(storage.getItem(lastPackKey)).toBe('/second.zip');
  });

  it('drops an older answer that comes while a newer load still waits', async () => {
    const { shell, storage } = make();
    const answers = deferredInvoke(shell);
    const first = controller.loadPack('/first.zip');
    const second = controller.loadPack('/second.zip');
    answers.get('/first.zip')?.resolve(pack({ display_name: 'first' }));
    expect(await first).toBe(false);
    expect(controller.getState().currentPack).toBeNull();
    expect(storage.getItem(lastPackKey)).toBeNull();
    const secondPack = pack({ display_name: 'second' });
    answers.get('/second.zip')?.resolve(secondPack);
    expect(await second).toBe(true);
    expect(controller.getState().currentPack).toBe(secondPack);
  });

  it("keeps a newer load's failure on show when an older load's pack comes after it", async () => {
    const { shell, storage } = make();
    const answers = deferredInvoke(shell);
    const good = controller.loadPack('/good.zip');
    const bad = controller.loadPack('/bad.zip');
    answers.get('/bad.zip')?.reject(new Error('壞了：x'));
    expect(await bad).toBe(false);
    answers.get('/good.zip')?.resolve(pack());
    expect(await good).toBe(false);
    expect(controller.getState()).toMatchObject({ currentPack: null, panelOpen: true, errorText: '壞了：x' });
    expect(storage.getItem(lastPackKey)).toBeNull();
  });
});

describe('storage that refuses writes', () => {
  it('keeps the new pack but reports the failed path write and opens the panel', async () => {
    const { shell, storage } = make();
    const loaded = pack();
    shell.packs.set('/p.zip', loaded);
    storage.refuseWrites = 'QuotaExceededError: the quota has been exceeded.';
    expect(await controller.loadPack('/p.zip')).toBe(false);
    expect(controller.getState()).toMatchObject({
      currentPack: loaded,
      panelOpen: true,
      errorText: 'QuotaExceededError: the quota has been exceeded.',
    });
    expect(storage.getItem(lastPackKey)).toBeNull();
  });
});

describe('the sample pack', () => {
  const samplePath = '/usr/share/lumo-pet-player/lumo-sample.lumopack.zip';

  it.each([
    { case: 'installed', sample: samplePath, failure: null, known: samplePath },
    { case: 'not installed', sample: null, failure: null, known: null },
    { case: 'not told', sample: samplePath, failure: 'no host', known: null },
  ])('$case: the player knows of $known', async ({ sample, failure, known }) => {
    const shell = new FakeShell();
    shell.sample = sample;
    if (failure) shell.fail('samplePack', failure);
    make({ shell });
    controller.pageShown();
    await settle();
    expect(shell.callsOf('samplePack')).toEqual([[]]);
    expect(controller.getState().samplePack).toBe(known);
  });

  it('loads in one press, remembered as any import, and the panel closes on the pet', async () => {
    const shell = new FakeShell();
    shell.sample = samplePath;
    const sample = pack({ display_name: 'Lumo 小綠' });
    shell.packs.set(samplePath, sample);
    const { storage } = make({ shell });
    controller.pageShown();
    await settle();
    await controller.loadSamplePack();
    expect(shell.callsOf('openFileDialog')).toEqual([]);
    expect(shell.callsOf('invoke')).toEqual([['load_pack_from_path', { path: samplePath }]]);
    expect(controller.getState()).toMatchObject({ currentPack: sample, panelOpen: false, errorText: '' });
    expect(storage.getItem(lastPackKey)).toBe(samplePath);
  });

  it('does nothing where there is no sample', async () => {
    const { shell } = make();
    controller.pageShown();
    await settle();
    await controller.loadSamplePack();
    expect(shell.callsOf('invoke')).toEqual([]);
    expect(controller.getState()).toMatchObject({ currentPack: null, panelOpen: true });
  });
});

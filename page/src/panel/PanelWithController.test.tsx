import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { useEffect, useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PlayerController } from '../player/controller';
import { spriteViewOf } from '../player/spriteView';
import { action, makeController, pack, settle } from '../player/testing/fixtures';
import { defaultSettings, settingsKey } from '../settings/settingsStore';
import { Panel } from './Panel';

function ShownPanel({ controller }: { controller: PlayerController }) {
  const [state, setState] = useState(controller.getState());
  useEffect(() => controller.subscribe(() => setState(controller.getState())), [controller]);
  return <Panel player={controller} state={state} />;
}

let dispose: (() => void) | null = null;

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  dispose?.();
  dispose = null;
  vi.useRealTimers();
});

async function openWith(storedTriggers: Record<string, unknown>) {
  const made = makeController({
    settings: { actionTriggers: storedTriggers },
    loaded: pack({ custom_actions: [action('wave', { display_name: '揮手', playback: 'loop' }), action('spin')] }),
  });
  const { controller, storage } = made;
  dispose = () => controller.dispose();
  controller.pageShown();
  await act(settle);
  render(<ShownPanel controller={controller} />);
  const stored = () =>
    (JSON.parse(storage.entries.get(settingsKey)!) as { actionTriggers: Record<string, unknown> }).actionTriggers;
  const wave = () => within(screen.getByText('揮手').closest('.custom-action-row') as HTMLElement);
  return { controller, stored, wave };
}

describe('the panel driving the real controller', () => {
  it('keeps the other stored trigger members as written when one is changed', async () => {
    const { stored, wave } = await openWith({ wave: { idleAfterMinutes: 7, randomEveryMinutes: '5', note: 'kept' } });
    expect(wave().getByRole('combobox', { name: '揮手 閒置多久後播放' }).textContent).toBe('關閉');

    fireEvent.click(wave().getByRole('checkbox', { name: '點擊 Lumo 時播放' }));
    expect(stored().wave).toEqual({ idleAfterMinutes: 7, randomEveryMinutes: '5', note: 'kept', onClick: true });
    expect((wave().getByRole('checkbox') as HTMLInputElement).checked).toBe(true);

    fireEvent.click(wave().getByRole('combobox', { name: '揮手 隨機間隔播放' }));
    fireEvent.click(screen.getByRole('option', { name: '約 10 分鐘' }));
    expect(stored().wave).toEqual({ idleAfterMinutes: 7, randomEveryMinutes: 10, note: 'kept', onClick: true });
    expect(wave().getByRole('combobox', { name: '揮手 隨機間隔播放' }).textContent).toBe('約 10 分鐘');
  });

  it('starts a new entry from the defaults and leaves other entries alone', async () => {
    const { stored, wave } = await openWith({ other: { idleAfterMinutes: 4 } });
    fireEvent.click(wave().getByRole('combobox', { name: '揮手 閒置多久後播放' }));
    fireEvent.click(screen.getByRole('option', { name: '3 分鐘' }));
    expect(stored()).toEqual({
      other: { idleAfterMinutes: 4 },
      wave: { onClick: false, idleAfterMinutes: 3, randomEveryMinutes: 0 },
    });
  });

  it('plays, switches and stops actions, and any change stops a preview', async () => {
    const { controller, wave } = await openWith({});
    const spin = () => within(screen.getByText('spin').closest('.custom-action-row') as HTMLElement);

    fireEvent.click(wave().getByRole('button', { name: '播放' }));
    expect(controller.getState().activeAction?.id).toBe('wave');
    expect(wave().getByRole('button').textContent).toBe('停止');
    expect(spin().getByRole('button').textContent).toBe('播放');

    fireEvent.click(spin().getByRole('button', { name: '播放' }));
    expect(controller.getState().activeAction?.id).toBe('spin');
    expect(wave().getByRole('button').textContent).toBe('播放');

    fireEvent.click(spin().getByRole('button', { name: '停止' }));
    expect(controller.getState().activeAction).toBeNull();

    fireEvent.click(wave().getByRole('button', { name: '播放' }));
    fireEvent.click(screen.getByRole('checkbox', { name: /自動漫步/ }));
    expect(controller.getState().activeAction).toBeNull();
    expect(wave().getByRole('button').textContent).toBe('播放');
  });

  it('keeps a dropdown open and its highlight while the player ticks on', async () => {
    const { wave } = await openWith({});
    const idle = wave().getByRole('combobox', { name: '揮手 閒置多久後播放' });
    fireEvent.keyDown(idle, { key: 'ArrowDown' });
    fireEvent.keyDown(idle, { key: 'End' });
    const highlighted = idle.getAttribute('aria-activedescendant');
    act(() => {
      vi.advanceTimersByTime(5000);
    });
    expect(screen.getByRole('listbox')).toBeTruthy();
    expect(idle.getAttribute('aria-activedescendant')).toBe(highlighted);
    fireEvent.keyDown(idle, { key: 'Enter' });
    expect(idle.textContent).toBe('20 分鐘');
  });
});

// Damaged or hand-edited stored values: the panel shows what the pet does with them, and the
// stored text stays as written until that very setting is changed.
describe('stored settings the panel cannot offer', () => {
  const minute = 60000;

  async function startWith(damage: Record<string, unknown>) {
    const record = { ...defaultSettings, actionTriggers: {}, ...damage };
    const text = JSON.stringify(record);
    const made = makeController({ settings: record, loaded: pack(), random: () => 0 });
    const { controller, storage } = made;
    dispose = () => controller.dispose();
    controller.pageShown();
    await act(settle);
    controller.onStageContextMenu();
    render(<ShownPanel controller={controller} />);
    const storedText = () => storage.entries.get(settingsKey);
    expect(storedText()).toBe(text);
    return { controller, storedText, text };
  }

  // Moves the clock with the panel's updates applied as they happen.
  const pass = async (ms: number) => {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });
  };
  const box = (name: RegExp) => screen.getByRole('checkbox', { name }) as HTMLInputElement;
  const shownSpeed = () =>
    Number(/^(\d+(?:\.\d+)?)%$/.exec(document.querySelector('.speed-setting-value')!.textContent!)![1]);
  const shownDelay = () =>
    Number(/^(\d+) 分鐘$/.exec(screen.getByRole('combobox', { name: '閒置多久後睡著' }).textContent!)![1]);

  it.each([-3, 2.5, '5', 7, 5])('falls asleep after the delay it shows for a stored %j', async (stored) => {
    const { controller, storedText, text } = await startWith({ wander: false, sleepAfterMinutes: stored });
    const minutes = shownDelay();
    expect(minutes).toBe(stored === 5 ? 5 : 1);
    act(() => controller.closePanel());
    await pass(minutes * minute - 1000);
    expect(controller.getState().isSleeping).toBe(false);
    await pass(2000);
    expect(controller.getState().isSleeping).toBe(true);
    expect(storedText()).toBe(text);
  });

  it.each([
    [0, 10],
    [5, 10],
    [55, 55],
    [250, 100],
    ['fast', 10],
  ])('walks at the speed it shows for a stored %j', async (stored, shown) => {
    const { controller, storedText, text } = await startWith({ wanderSpeedPercent: stored });
    expect(shownSpeed()).toBe(shown);
    expect((screen.getByRole('slider', { name: '漫步速度' }) as HTMLInputElement).value).toBe(String(shown));
    const walks: number[] = [];
    controller.subscribe(() => {
      const walking = controller.getState().isWalking;
      if (walking !== (walks.length % 2 === 1)) walks.push(performance.now());
    });
    act(() => controller.closePanel());
    await pass(30000);
    const [began, ended] = walks;
    // The walk takes 1500 ms at full speed and ends at the first 32 ms step past its time.
    expect(ended! - began!).toBeGreaterThanOrEqual(150000 / shown);
    expect(ended! - began!).toBeLessThan(150000 / shown + 64);
    expect(storedText()).toBe(text);
  });

  const switches = [
    {
      name: 'wander',
      title: /自動漫步/,
      // Off, the pet stays where it is.
      other: {},
      treatedAsOn: async (controller: PlayerController) => {
        const started: boolean[] = [];
        controller.subscribe(() => started.push(controller.getState().isWalking));
        await pass(30000);
        return started.includes(true);
      },
    },
    {
      name: 'sleeping',
      title: /閒置時播放 sleeping/,
      other: { wander: false },
      treatedAsOn: async (controller: PlayerController) => {
        await pass(2 * minute);
        return controller.getState().isSleeping;
      },
    },
    {
      name: 'useWalking',
      title: /漫步時使用 walking/,
      other: {},
      treatedAsOn: async (controller: PlayerController) => {
        await pass(5000);
        expect(controller.getState().isWalking).toBe(true);
        return spriteViewOf(controller.getState()).shownState === 'walking';
      },
    },
    {
      name: 'useDragging',
      title: /抓起時使用 dragging/,
      other: { wander: false },
      treatedAsOn: async (controller: PlayerController) => {
        act(() => void controller.startDrag());
        return spriteViewOf(controller.getState()).shownState === 'dragging';
      },
    },
  ];

  it.each(switches.flatMap((row) => [true, false, 1, 'true'].map((stored) => ({ ...row, stored }))))(
    'ticks $name for a stored $stored exactly when the pet treats it as on',
    async ({ name, title, other, treatedAsOn, stored }) => {
      const { controller, storedText, text } = await startWith({ ...other, [name]: stored });
      const ticked = box(title).checked;
      act(() => controller.closePanel());
      expect(await treatedAsOn(controller)).toBe(ticked);
      expect(ticked).toBe(stored === true);
      expect(storedText()).toBe(text);
    },
  );

  it('keeps a damaged value through other changes and replaces it when it is changed', async () => {
    const { storedText } = await startWith({ sleepAfterMinutes: -3, wanderSpeedPercent: 'fast' });
    const stored = () => JSON.parse(storedText()!) as Record<string, unknown>;
    fireEvent.click(box(/自動漫步/));
    expect(stored()).toMatchObject({ wander: false, sleepAfterMinutes: -3, wanderSpeedPercent: 'fast' });
    fireEvent.click(screen.getByRole('combobox', { name: '閒置多久後睡著' }));
    fireEvent.click(screen.getByRole('option', { name: '3 分鐘' }));
    expect(stored()).toMatchObject({ sleepAfterMinutes: 3, wanderSpeedPercent: 'fast' });
  });
});

import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { useEffect, useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PlayerController } from '../player/controller';
import { action, makeController, pack, settle } from '../player/testing/fixtures';
import { settingsKey } from '../settings/settingsStore';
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
  const stored = () => (JSON.parse(storage.entries.get(settingsKey)!) as { actionTriggers: Record<string, unknown> }).actionTriggers;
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

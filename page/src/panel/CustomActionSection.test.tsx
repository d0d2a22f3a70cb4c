import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { CustomActionSection } from './CustomActionSection';
import { recordingPlayer, testAction } from './testing/panelFixtures';

afterEach(cleanup);

const actions = [testAction('wave', '揮手'), testAction('spin', '轉圈圈')];

function renderSection(actionTriggers: Record<string, unknown> = {}, playingId: string | null = null) {
  const player = recordingPlayer();
  const result = render(
    <CustomActionSection player={player} actions={actions} actionTriggers={actionTriggers} playingId={playingId} />,
  );
  const block = (name: string) => {
    const found = Array.from(result.container.querySelectorAll<HTMLElement>('.custom-action-row')).find(
      (element) => element.querySelector('.custom-action-name')?.textContent === name,
    );
    if (!found) throw new Error(`no block ${name}`);
    return within(found);
  };
  return { ...result, player, block };
}

describe('CustomActionSection', () => {
  it('shows the heading, one block per action in pack order and the closing hint', () => {
    const { container } = renderSection();
    expect(container.querySelector('.custom-action-heading')?.textContent).toBe('自訂動作觸發條件存在這台電腦');
    expect(Array.from(container.querySelectorAll('.custom-action-name'), (e) => e.textContent)).toEqual([
      '揮手',
      '轉圈圈',
    ]);
    expect(container.querySelector('.custom-action-settings > :last-child')?.textContent).toBe(
      '多個動作同時符合條件時，Player 會隨機挑一個。自動觸發會在設定面板關閉、角色沒有被拖曳或漫步時播放。',
    );
  });

  it('labels each trigger row and names the dropdowns after the action', () => {
    const { block } = renderSection();
    const wave = block('揮手');
    expect(wave.getByRole('checkbox', { name: '點擊 Lumo 時播放' })).toBeTruthy();
    expect(wave.getByRole('combobox', { name: '揮手 閒置多久後播放' })).toBeTruthy();
    expect(wave.getByRole('combobox', { name: '揮手 隨機間隔播放' })).toBeTruthy();
  });

  it.each([
    {
      name: 'idle',
      combobox: '揮手 閒置多久後播放',
      labels: ['關閉', '1 分鐘', '3 分鐘', '5 分鐘', '10 分鐘', '20 分鐘'],
    },
    {
      name: 'random',
      combobox: '揮手 隨機間隔播放',
      labels: ['關閉', '約 2 分鐘', '約 5 分鐘', '約 10 分鐘', '約 15 分鐘', '約 30 分鐘'],
    },
  ])('offers the $name choices', ({ combobox, labels }) => {
    renderSection();
    fireEvent.click(screen.getByRole('combobox', { name: combobox }));
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(labels);
  });

  it('shows the effective trigger of each action', () => {
    const { block } = renderSection({ spin: { onClick: true, idleAfterMinutes: 5, randomEveryMinutes: 15 } });
    const spin = block('轉圈圈');
    expect((spin.getByRole('checkbox') as HTMLInputElement).checked).toBe(true);
    expect(spin.getByRole('combobox', { name: '轉圈圈 閒置多久後播放' }).textContent).toBe('5 分鐘');
    expect(spin.getByRole('combobox', { name: '轉圈圈 隨機間隔播放' }).textContent).toBe('約 15 分鐘');
    const wave = block('揮手');
    expect((wave.getByRole('checkbox') as HTMLInputElement).checked).toBe(false);
    expect(wave.getByRole('combobox', { name: '揮手 閒置多久後播放' }).textContent).toBe('關閉');
  });

  it.each([
    { name: 'values outside the choices', stored: { onClick: 'true', idleAfterMinutes: 7, randomEveryMinutes: 3 } },
    { name: 'an entry that is not an object', stored: 'often' },
  ])('shows $name as off', ({ stored }) => {
    const { block } = renderSection({ wave: stored });
    const wave = block('揮手');
    expect((wave.getByRole('checkbox') as HTMLInputElement).checked).toBe(false);
    expect(wave.getByRole('combobox', { name: '揮手 閒置多久後播放' }).textContent).toBe('關閉');
    expect(wave.getByRole('combobox', { name: '揮手 隨機間隔播放' }).textContent).toBe('關閉');
  });

  it('sends each trigger change for its own action', () => {
    const { block, player } = renderSection();
    fireEvent.click(block('轉圈圈').getByRole('checkbox'));
    fireEvent.click(block('揮手').getByRole('combobox', { name: '揮手 閒置多久後播放' }));
    fireEvent.click(screen.getByRole('option', { name: '20 分鐘' }));
    fireEvent.click(block('揮手').getByRole('combobox', { name: '揮手 隨機間隔播放' }));
    fireEvent.click(screen.getByRole('option', { name: '約 2 分鐘' }));
    expect(player.calls).toEqual([
      { name: 'updateTrigger', args: ['spin', { onClick: true }] },
      { name: 'updateTrigger', args: ['wave', { idleAfterMinutes: 20 }] },
      { name: 'updateTrigger', args: ['wave', { randomEveryMinutes: 2 }] },
    ]);
  });
});

describe('CustomActionSection play buttons', () => {
  it.each([
    { playing: null, wave: '播放', spin: '播放' },
    { playing: 'wave', wave: '停止', spin: '播放' },
    { playing: 'spin', wave: '播放', spin: '停止' },
    { playing: 'gone', wave: '播放', spin: '播放' },
  ])('reads $wave / $spin while $playing plays', ({ playing, wave, spin }) => {
    const { block } = renderSection({}, playing);
    expect(block('揮手').getByRole('button').textContent).toBe(wave);
    expect(block('轉圈圈').getByRole('button').textContent).toBe(spin);
  });

  it('plays with a reset, and stops through resetActivity', () => {
    const { block, player } = renderSection({}, 'wave');
    fireEvent.click(block('轉圈圈').getByRole('button', { name: '播放' }));
    fireEvent.click(block('揮手').getByRole('button', { name: '停止' }));
    expect(player.calls).toEqual([
      { name: 'playAction', args: ['spin', true] },
      { name: 'resetActivity', args: [] },
    ]);
  });
});

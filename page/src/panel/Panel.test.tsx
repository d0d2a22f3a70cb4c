import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { Panel } from './Panel';
import { recordingPlayer, testAction, testPack, testState } from './testing/panelFixtures';

afterEach(cleanup);

const hint = '左鍵拖曳角色可移動；右鍵角色可開啟或收起設定。';

function renderPanel(overrides: Parameters<typeof testState>[0] = {}) {
  const state = testState(overrides);
  const player = recordingPlayer(state);
  const result = render(<Panel player={player} state={state} />);
  const sections = () => Array.from(result.container.querySelectorAll('.panel > *'), (element) => element.className);
  return { ...result, player, sections };
}

describe('Panel without a pack', () => {
  it('shows the header, the empty state, the exit button and the hint, in that order', () => {
    const { container, sections } = renderPanel();
    expect(sections()).toEqual(['panel-heading', 'empty-state', 'exit-button', 'panel-hint']);
    expect(container.querySelector('.eyebrow')?.textContent).toBe('LUMO PET PLAYER');
    expect(screen.getByRole('heading').textContent).toBe('先匯入角色包');
    expect(container.querySelector('.empty-state p')?.textContent).toBe(
      '載入 Packsmith 匯出的 .lumopack.zip，讓角色出現在桌面上。',
    );
    expect(container.querySelector('.panel-hint')?.textContent).toBe(hint);
    expect(container.querySelector('.pack-caption')).toBeNull();
    expect(container.querySelector('.settings-list')).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows the error text as an alert between the exit button and the hint', () => {
    const error = '角色包格式錯誤：manifest.json 缺少 display_name';
    const { sections } = renderPanel({ errorText: error });
    expect(sections()).toEqual(['panel-heading', 'empty-state', 'exit-button', 'error-message', 'panel-hint']);
    expect(screen.getByRole('alert').textContent).toBe(error);
  });

  it('says first, under the header, when a change cannot be kept, beside a failed load', () => {
    const problem = '設定無法保存（磁碟已滿：/data），這次的變更只在程式結束前有效';
    const { sections } = renderPanel({ saveProblem: problem, errorText: 'x' });
    expect(sections()).toEqual([
      'panel-heading',
      'error-message save-problem',
      'empty-state',
      'exit-button',
      'error-message',
      'panel-hint',
    ]);
    expect(screen.getByRole('status').textContent).toBe(problem);
  });

  it('names the pack whose read waits on its disk, under the save line, above the import', () => {
    const { sections } = renderPanel({ saveProblem: '設定還在寫入中…', packReading: '/mnt/share/貓.lumopack.zip' });
    expect(sections()).toEqual([
      'panel-heading',
      'error-message save-problem',
      'status-message pack-reading',
      'empty-state',
      'exit-button',
      'panel-hint',
    ]);
    expect(screen.getAllByRole('status').map((line) => line.textContent)).toEqual([
      '設定還在寫入中…',
      '正在讀取角色包：/mnt/share/貓.lumopack.zip',
    ]);
  });

  it.each([
    { button: '匯入 .lumopack.zip', call: 'importPack' },
    { button: '結束程式', call: 'exit' },
    { button: '收起設定', call: 'closePanel' },
  ])('$button asks the player for $call and nothing else', ({ button, call }) => {
    const { player } = renderPanel();
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(player.calls).toEqual([{ name: call, args: [] }]);
  });

  it.each([
    {
      samplePack: '/usr/share/lumo-pet-player/lumo-sample.lumopack.zip',
      buttons: ['先試試內附的範例角色', '匯入 .lumopack.zip'],
    },
    { samplePack: null, buttons: ['匯入 .lumopack.zip'] },
  ])('offers the sample first where there is one ($samplePack)', ({ samplePack, buttons }) => {
    const { container, player } = renderPanel({ samplePack });
    const shown = Array.from(container.querySelectorAll('.empty-state button'), (button) => button.textContent);
    expect(shown).toEqual(buttons);
    expect(container.querySelector('.empty-state p')?.textContent).toBe(
      '載入 Packsmith 匯出的 .lumopack.zip，讓角色出現在桌面上。',
    );
    fireEvent.click(container.querySelector('.empty-state button')!);
    expect(player.calls).toEqual([{ name: samplePack ? 'loadSamplePack' : 'importPack', args: [] }]);
  });

  it('names the close button in its tooltip too', () => {
    renderPanel();
    const close = screen.getByRole('button', { name: '收起設定' });
    expect(close.textContent).toBe('×');
    expect(close.getAttribute('title')).toBe('收起設定');
  });
});

describe('Panel with a pack', () => {
  it('shows the pack, its settings and the action row, then the exit button, the error and the hint', () => {
    const { container, sections } = renderPanel({ currentPack: testPack(), errorText: '讀取失敗：x' });
    expect(sections()).toEqual([
      'panel-heading',
      'pack-caption',
      'settings-list',
      'panel-actions',
      'exit-button',
      'error-message',
      'panel-hint',
    ]);
    expect(screen.getByRole('heading').textContent).toBe('森林狐狸');
    expect(container.querySelector('.pack-caption')?.textContent).toBe('forest-fox.lumopack');
    expect(container.querySelector('.empty-state')).toBeNull();
  });

  it('adds the custom-action section when the pack has actions', () => {
    const { sections } = renderPanel({ currentPack: testPack({ actions: [testAction('wave')] }) });
    expect(sections()).toEqual([
      'panel-heading',
      'pack-caption',
      'settings-list',
      'custom-action-settings',
      'panel-actions',
      'exit-button',
      'panel-hint',
    ]);
  });

  it.each([
    { button: '更換角色包', call: 'importPack' },
    { button: '結束程式', call: 'exit' },
  ])('$button asks the player for $call', ({ button, call }) => {
    const { player } = renderPanel({ currentPack: testPack() });
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(player.calls).toEqual([{ name: call, args: [] }]);
  });

  it('closes from both the × and the text button', () => {
    const { player, container } = renderPanel({ currentPack: testPack() });
    const closers = screen.getAllByRole('button', { name: '收起設定' });
    expect(closers).toEqual([container.querySelector('.icon-button'), container.querySelector('.text-button')]);
    closers.forEach((button) => fireEvent.click(button));
    expect(player.calls).toEqual([
      { name: 'closePanel', args: [] },
      { name: 'closePanel', args: [] },
    ]);
  });
});

describe('Escape', () => {
  it.each([
    { case: 'on the page', shown: true, key: 'Escape', target: () => document.body, closes: true },
    {
      case: 'on a control',
      shown: true,
      key: 'Escape',
      target: () => screen.getByRole('checkbox', { name: /自動漫步/ }),
      closes: true,
    },
    { case: 'with the panel closed', shown: false, key: 'Escape', target: () => document.body, closes: false },
    { case: 'another key', shown: true, key: 'Enter', target: () => document.body, closes: false },
  ])('$case: closes the panel $closes', ({ shown, key, target, closes }) => {
    const state = testState({ currentPack: testPack() });
    const player = recordingPlayer(state);
    render(<Panel player={player} state={state} shown={shown} />);
    fireEvent.keyDown(target(), { key });
    expect(player.calls).toEqual(closes ? [{ name: 'closePanel', args: [] }] : []);
  });

  it('goes to an open dropdown first, which closes its list, and then to the panel', () => {
    const { player } = renderPanel({ currentPack: testPack() });
    const size = screen.getByRole('combobox', { name: '角色大小' });
    fireEvent.click(size);
    expect(screen.getByRole('listbox')).toBeTruthy();
    fireEvent.keyDown(size, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(player.calls).toEqual([]);
    fireEvent.keyDown(size, { key: 'Escape' });
    expect(player.calls).toEqual([{ name: 'closePanel', args: [] }]);
  });
});

import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import type { PlayerSettings } from '../model/playerSettings';
import { SettingsList } from './SettingsList';
import { recordingPlayer, testPack, testSettings, type TestPackOptions } from './testing/panelFixtures';

afterEach(cleanup);

function renderList(settings: Partial<PlayerSettings> = {}, pack: TestPackOptions = {}, autostart = false) {
  const player = recordingPlayer();
  const result = render(
    <SettingsList player={player} settings={testSettings(settings)} pack={testPack(pack)} autostart={autostart} />,
  );
  const row = (title: string) => {
    const found = Array.from(result.container.querySelectorAll<HTMLElement>('.setting-row')).find(
      (element) => element.querySelector('.setting-title')?.textContent === title,
    );
    if (!found) throw new Error(`no row ${title}`);
    return found;
  };
  const checkbox = (title: string) => row(title).querySelector<HTMLInputElement>('input[type="checkbox"]')!;
  const slider = () => screen.getByRole('slider', { name: '漫步速度' }) as HTMLInputElement;
  const sleepDelay = () => screen.getByRole('combobox', { name: '閒置多久後睡著' }) as HTMLButtonElement;
  const petSize = () => screen.getByRole('combobox', { name: '角色大小' }) as HTMLButtonElement;
  return { ...result, player, row, checkbox, slider, sleepDelay, petSize };
}

const spriteRows = [
  {
    sprite: 'sleeping' as const,
    title: '閒置時播放 sleeping',
    setting: 'sleeping' as const,
    present: '碰一下角色就會醒來',
    missing: '這個角色包沒有 sleeping.png',
  },
  {
    sprite: 'walking' as const,
    title: '漫步時使用 walking',
    setting: 'useWalking' as const,
    present: '沒有時使用 idle',
    missing: '沒有 walking.png，漫步時使用 idle',
  },
  {
    sprite: 'dragging' as const,
    title: '抓起時使用 dragging',
    setting: 'useDragging' as const,
    present: '沒有時使用 idle',
    missing: '沒有 dragging.png，抓起時使用 idle',
  },
];

describe('SettingsList rows', () => {
  it('lists the rows in order with their texts', () => {
    const { container } = renderList();
    const titles = Array.from(
      container.querySelectorAll('.setting-title, .speed-setting-label > :first-child'),
      (e) => e.textContent,
    );
    expect(titles).toEqual([
      '自動漫步',
      '漫步速度',
      '閒置時播放 sleeping',
      '閒置多久後睡著',
      '漫步時使用 walking',
      '抓起時使用 dragging',
      '角色大小',
      '在所有工作區顯示',
      '顯示狀態列圖示',
      '登入時自動啟動',
    ]);
    expect(container.querySelector('.setting-note')?.textContent).toBe('每隔幾秒在目前螢幕換個位置');
    expect(container.querySelector('.speed-setting-note')?.textContent).toBe('10% 慢速 · 100% 原始速度');
  });

  it('makes each checkbox row the label of its box', () => {
    const { row, checkbox } = renderList();
    for (const title of ['自動漫步', ...spriteRows.map((r) => r.title)]) {
      expect(row(title).tagName, title).toBe('LABEL');
      expect(row(title).contains(checkbox(title))).toBe(true);
    }
    expect(row('閒置多久後睡著').tagName).toBe('DIV');
    expect(row('閒置多久後睡著').classList.contains('sub-setting')).toBe(true);
  });

  it.each(spriteRows)('enables the $sprite row when the pack has the sprite', ({ sprite, title, setting, present }) => {
    const { row, checkbox, player } = renderList({ [setting]: true }, { [sprite]: true });
    expect(row(title).classList.contains('setting-disabled')).toBe(false);
    expect(row(title).querySelector('.setting-note')?.textContent).toBe(present);
    expect(checkbox(title).checked).toBe(true);
    expect(checkbox(title).disabled).toBe(false);
    fireEvent.click(checkbox(title));
    expect(player.calls).toEqual([{ name: 'updateSettings', args: [{ [setting]: false }] }]);
  });

  it.each(spriteRows)(
    'shows the $sprite row off, disabled and dimmed without the sprite',
    ({ sprite, title, setting, missing }) => {
      const { row, checkbox } = renderList({ [setting]: true }, { [sprite]: false });
      expect(row(title).classList.contains('setting-disabled')).toBe(true);
      expect(row(title).querySelector('.setting-note')?.textContent).toBe(missing);
      expect(checkbox(title).checked).toBe(false);
      expect(checkbox(title).disabled).toBe(true);
    },
  );

  it.each(spriteRows)('shows the stored $setting choice when off', ({ title, setting }) => {
    const { checkbox, player } = renderList({ [setting]: false });
    expect(checkbox(title).checked).toBe(false);
    fireEvent.click(checkbox(title));
    expect(player.calls).toEqual([{ name: 'updateSettings', args: [{ [setting]: true }] }]);
  });

  it.each([true, false])('toggles wander from %s', (wander) => {
    const { checkbox, player, row } = renderList({ wander });
    expect(checkbox('自動漫步').checked).toBe(wander);
    expect(row('自動漫步').classList.contains('setting-disabled')).toBe(false);
    fireEvent.click(checkbox('自動漫步'));
    expect(player.calls).toEqual([{ name: 'updateSettings', args: [{ wander: !wander }] }]);
  });
});

describe('SettingsList stored switches of another type', () => {
  it('reads them as off, as the player does', () => {
    const { checkbox, slider, sleepDelay } = renderList({
      wander: 'yes',
      sleeping: 1,
      useWalking: 'true',
      useDragging: {},
    } as never);
    for (const title of ['自動漫步', '閒置時播放 sleeping', '漫步時使用 walking', '抓起時使用 dragging']) {
      expect(checkbox(title).checked, title).toBe(false);
    }
    expect(slider().disabled).toBe(true);
    expect(sleepDelay().disabled).toBe(true);
  });
});

describe('SettingsList row presses', () => {
  it('toggles a box from a press anywhere in its row', () => {
    const { row, player } = renderList({ wander: true });
    fireEvent.click(row('自動漫步').querySelector('.setting-note')!);
    expect(player.calls).toEqual([{ name: 'updateSettings', args: [{ wander: false }] }]);
  });

  it('ignores a press in a disabled row', () => {
    const { row, player } = renderList({}, { walking: false });
    fireEvent.click(row('漫步時使用 walking').querySelector('.setting-title')!);
    expect(player.calls).toEqual([]);
  });
});

describe('SettingsList speed', () => {
  it('reports every step of the slider as a number', () => {
    const { slider, player } = renderList({ wanderSpeedPercent: 30 });
    expect(slider().value).toBe('30');
    expect([slider().min, slider().max, slider().step]).toEqual(['10', '100', '5']);
    for (const step of ['35', '40']) {
      slider().value = step;
      fireEvent.input(slider());
    }
    expect(player.calls).toEqual([
      { name: 'updateSettings', args: [{ wanderSpeedPercent: 35 }] },
      { name: 'updateSettings', args: [{ wanderSpeedPercent: 40 }] },
    ]);
  });

  it.each([
    { stored: 45, shown: '45%', slider: '45' },
    { stored: 150, shown: '100%', slider: '100' },
    { stored: 3, shown: '10%', slider: '10' },
    { stored: 0, shown: '10%', slider: '10' },
    { stored: 'fast', shown: '10%', slider: '10' },
  ])('shows a stored $stored as the walk uses it, $shown, with the slider at $slider', ({ stored, shown, slider }) => {
    const { container, slider: control } = renderList({ wanderSpeedPercent: stored });
    expect(container.querySelector('.speed-setting-value')?.textContent).toBe(shown);
    expect(control().value).toBe(slider);
  });

  it.each([
    { wander: true, disabled: false },
    { wander: false, disabled: true },
  ])('disables the slider when wander is $wander, keeping the stored speed', ({ wander, disabled }) => {
    const { slider } = renderList({ wander, wanderSpeedPercent: 55 });
    expect(slider().disabled).toBe(disabled);
    expect(slider().value).toBe('55');
  });
});

describe('SettingsList sleep delay', () => {
  it.each([
    { sleeping: true, sprite: true, disabled: false },
    { sleeping: false, sprite: true, disabled: true },
    { sleeping: true, sprite: false, disabled: true },
    { sleeping: false, sprite: false, disabled: true },
  ])('is disabled=$disabled with sleeping $sleeping and sprite $sprite', ({ sleeping, sprite, disabled }) => {
    const { sleepDelay } = renderList({ sleeping }, { sleeping: sprite });
    expect(sleepDelay().disabled).toBe(disabled);
  });

  it('offers 1, 3, 5 and 10 minutes and stores the choice', () => {
    const { sleepDelay, player } = renderList({ sleepAfterMinutes: 3 });
    expect(sleepDelay().textContent).toBe('3 分鐘');
    fireEvent.click(sleepDelay());
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['1 分鐘', '3 分鐘', '5 分鐘', '10 分鐘']);
    fireEvent.click(screen.getByRole('option', { name: '10 分鐘' }));
    expect(player.calls).toEqual([{ name: 'updateSettings', args: [{ sleepAfterMinutes: 10 }] }]);
  });

  it.each([7, -3, 2.5, '3', null])('shows a stored delay %j outside the choices as the default, selected', (stored) => {
    const { sleepDelay } = renderList({ sleepAfterMinutes: stored });
    expect(sleepDelay().textContent).toBe('1 分鐘');
    fireEvent.click(sleepDelay());
    const selected = screen.getAllByRole('option').filter((o) => o.getAttribute('aria-selected') === 'true');
    expect(selected.map((o) => o.textContent)).toEqual(['1 分鐘']);
  });
});

describe('SettingsList pet size', () => {
  it('offers the sizes from 50% to 200% and stores the choice as a number', () => {
    const { petSize, player } = renderList({ petSizePercent: 150 });
    expect(petSize().textContent).toBe('150%');
    expect(petSize().disabled).toBe(false);
    fireEvent.click(petSize());
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual([
      '50%',
      '75%',
      '100%',
      '125%',
      '150%',
      '200%',
    ]);
    fireEvent.click(screen.getByRole('option', { name: '200%' }));
    expect(player.calls).toEqual([{ name: 'updateSettings', args: [{ petSizePercent: 200 }] }]);
  });

  it.each([0, 300, 110, 'big', '150', null, undefined])(
    'shows a stored size %j outside the choices as 100%%, selected',
    (stored) => {
      const { petSize } = renderList({ petSizePercent: stored });
      expect(petSize().textContent).toBe('100%');
      fireEvent.click(petSize());
      const selected = screen.getAllByRole('option').filter((o) => o.getAttribute('aria-selected') === 'true');
      expect(selected.map((o) => o.textContent)).toEqual(['100%']);
    },
  );
});

describe('SettingsList start at login', () => {
  const title = '登入時自動啟動';

  it.each([true, false])('is the last row, a plain switch showing %s', (autostart) => {
    const { container, row, checkbox } = renderList({}, {}, autostart);
    const rows = container.querySelectorAll('.settings-list > *');
    expect(rows[rows.length - 1]).toBe(row(title));
    expect(row(title).tagName).toBe('LABEL');
    expect(row(title).className).toBe('setting-row');
    expect(row(title).querySelector('.setting-note')).toBeNull();
    expect(checkbox(title).checked).toBe(autostart);
    expect(checkbox(title).disabled).toBe(false);
  });

  it.each([true, false])('asks the player for the other state from %s and keeps showing it until told', (autostart) => {
    const { row, checkbox, player } = renderList({}, {}, autostart);
    fireEvent.click(row(title));
    expect(player.calls).toEqual([{ name: 'setAutostart', args: [!autostart] }]);
    expect(checkbox(title).checked).toBe(autostart);
  });

  it('follows the player once it changes', () => {
    const { rerender, checkbox, player } = renderList();
    rerender(<SettingsList player={player} settings={testSettings()} pack={testPack()} autostart={true} />);
    expect(checkbox(title).checked).toBe(true);
  });
});

import type { LoadedPack } from '../model/loadedPack';
import type { PlayerSettings } from '../model/playerSettings';
import type { PlayerApi } from '../player/api';
import { hasSprite } from '../player/spriteView';
import { effectiveSettings } from '../settings/effectiveSettings';
import { petSizeChoices } from '../settings/petSizeChoices';
import { CheckboxRow } from './CheckboxRow';
import { sleepDelayOptions } from './minuteOptions';
import type { SelectOption } from './SelectControl';
import { SelectRow } from './SelectRow';
import { SpeedSetting } from './SpeedSetting';
import './settingsList.css';

const petSizeOptions: SelectOption[] = petSizeChoices.map((percent) => ({ value: percent, label: `${percent}%` }));

export interface SettingsListProps {
  player: PlayerApi;
  settings: PlayerSettings;
  pack: LoadedPack;
  // Whether the program starts at login now.
  autostart: boolean;
}

// The behaviour switches. A switch for a sprite the pack lacks shows off and
// cannot be changed, while the stored choice stays as it is for the next pack.
// Every row shows what the pet does with the stored value, read as the player reads it.
export function SettingsList({ player, settings, pack, autostart }: SettingsListProps) {
  const update = (partial: Partial<PlayerSettings>) => player.updateSettings(partial);
  const hasSleeping = hasSprite(pack, 'sleeping');
  const hasWalking = hasSprite(pack, 'walking');
  const hasDragging = hasSprite(pack, 'dragging');
  const shown = effectiveSettings(settings);
  const sleeping = shown.sleeping;
  return (
    <div class="settings-list">
      <CheckboxRow
        title="自動漫步"
        note="每隔幾秒在目前螢幕換個位置"
        checked={shown.wander}
        onChange={(checked) => update({ wander: checked })}
      />
      <SpeedSetting
        value={shown.wanderSpeedPercent}
        disabled={!shown.wander}
        onChange={(percent) => update({ wanderSpeedPercent: percent })}
      />
      <CheckboxRow
        title="閒置時播放 sleeping"
        note={hasSleeping ? '碰一下角色就會醒來' : '這個角色包沒有 sleeping.png'}
        checked={sleeping && hasSleeping}
        disabled={!hasSleeping}
        onChange={(checked) => update({ sleeping: checked })}
      />
      <SelectRow
        title="閒置多久後睡著"
        sub
        value={shown.sleepAfterMinutes}
        options={sleepDelayOptions}
        disabled={!sleeping || !hasSleeping}
        onChange={(minutes) => update({ sleepAfterMinutes: minutes })}
      />
      <CheckboxRow
        title="漫步時使用 walking"
        note={hasWalking ? '沒有時使用 idle' : '沒有 walking.png，漫步時使用 idle'}
        checked={shown.useWalking && hasWalking}
        disabled={!hasWalking}
        onChange={(checked) => update({ useWalking: checked })}
      />
      <CheckboxRow
        title="抓起時使用 dragging"
        note={hasDragging ? '沒有時使用 idle' : '沒有 dragging.png，抓起時使用 idle'}
        checked={shown.useDragging && hasDragging}
        disabled={!hasDragging}
        onChange={(checked) => update({ useDragging: checked })}
      />
      <SelectRow
        title="角色大小"
        value={shown.petSizePercent}
        options={petSizeOptions}
        onChange={(percent) => update({ petSizePercent: percent })}
      />
      <CheckboxRow
        title="在所有工作區顯示"
        note="切換工作區時角色會跟著你"
        checked={shown.allWorkspaces}
        onChange={(checked) => update({ allWorkspaces: checked })}
      />
      <CheckboxRow
        title="顯示狀態列圖示"
        note="從圖示顯示、隱藏角色或結束程式"
        checked={shown.statusIcon}
        onChange={(checked) => update({ statusIcon: checked })}
      />
      <CheckboxRow
        title="登入時自動啟動"
        checked={autostart}
        onChange={(checked) => void player.setAutostart(checked)}
      />
    </div>
  );
}

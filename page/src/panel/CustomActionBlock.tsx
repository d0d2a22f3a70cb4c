import type { LoadedCustomAction } from '../model/loadedPack';
import type { ActionTrigger } from '../model/playerSettings';
import type { PlayerApi } from '../player/api';
import { idleAfterOptions, randomEveryOptions } from './minuteOptions';
import { SelectControl } from './SelectControl';

export interface CustomActionBlockProps {
  player: PlayerApi;
  action: LoadedCustomAction;
  trigger: ActionTrigger;
  playing: boolean;
}

export function CustomActionBlock({ player, action, trigger, playing }: CustomActionBlockProps) {
  const { id, display_name: name } = action;
  const update = (partial: Partial<ActionTrigger>) => player.updateTrigger(id, partial);
  return (
    <div class="custom-action-row">
      <div class="custom-action-title">
        <span class="custom-action-name">{name}</span>
        <button
          type="button"
          class="action-play-button"
          onClick={() => (playing ? player.resetActivity() : player.playAction(id, true))}
        >
          {playing ? '停止' : '播放'}
        </button>
      </div>
      <label class="action-trigger-row">
        <span class="action-trigger-label">點擊 Lumo 時播放</span>
        <input
          type="checkbox"
          checked={trigger.onClick}
          onChange={(event) => update({ onClick: event.currentTarget.checked })}
        />
      </label>
      <div class="action-trigger-row">
        <span class="action-trigger-label">閒置多久後播放</span>
        <SelectControl
          value={trigger.idleAfterMinutes}
          options={idleAfterOptions}
          label={`${name} 閒置多久後播放`}
          onChange={(minutes) => update({ idleAfterMinutes: minutes })}
        />
      </div>
      <div class="action-trigger-row">
        <span class="action-trigger-label">隨機間隔播放</span>
        <SelectControl
          value={trigger.randomEveryMinutes}
          options={randomEveryOptions}
          label={`${name} 隨機間隔播放`}
          onChange={(minutes) => update({ randomEveryMinutes: minutes })}
        />
      </div>
    </div>
  );
}

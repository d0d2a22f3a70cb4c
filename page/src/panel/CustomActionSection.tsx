import type { LoadedCustomAction } from '../model/loadedPack';
import type { PlayerApi } from '../player/api';
import { sanitizeTrigger } from '../settings/sanitizeTrigger';
import { CustomActionBlock } from './CustomActionBlock';
import './customActions.css';

export interface CustomActionSectionProps {
  player: PlayerApi;
  actions: LoadedCustomAction[];
  actionTriggers: Record<string, unknown>;
  playingId: string | null;
}

export function CustomActionSection({ player, actions, actionTriggers, playingId }: CustomActionSectionProps) {
  return (
    <section class="custom-action-settings">
      <div class="custom-action-heading">
        <span class="custom-action-heading-title">自訂動作</span>
        <span class="custom-action-heading-note">觸發條件存在這台電腦</span>
      </div>
      {actions.map((action, index) => (
        <CustomActionBlock
          key={`${index}:${action.id}`}
          player={player}
          action={action}
          trigger={sanitizeTrigger(actionTriggers[action.id])}
          playing={playingId === action.id}
        />
      ))}
      <p class="custom-action-hint">
        多個動作同時符合條件時，Player 會隨機挑一個。自動觸發會在設定面板關閉、角色沒有被拖曳或漫步時播放。
      </p>
    </section>
  );
}

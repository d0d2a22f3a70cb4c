import type { ActionTrigger, PlayerSettings } from '../model/playerSettings';
import type { PlayerState } from './types';

// What the views may read and do; the PlayerController implements it.
export interface PlayerApi {
  getState(): PlayerState;
  // The listener runs after every state change; the result ends the subscription.
  subscribe(listener: () => void): () => void;
  resetActivity(): void;
  playAction(id: string, reset?: boolean): void;
  updateSettings(partial: Partial<PlayerSettings>): void;
  updateTrigger(id: string, partial: Partial<ActionTrigger>): void;
  importPack(): Promise<void>;
  // Loads the sample pack that comes with the program, where there is one.
  loadSamplePack(): Promise<void>;
  // Turns starting at login on or off; a failure shows its reason in the error line.
  setAutostart(enabled: boolean): Promise<void>;
  // The panel's close controls: resetActivity, then the panel closes.
  closePanel(): void;
  // Closes the pet window through the shell; the program ends.
  exit(): Promise<void>;
}

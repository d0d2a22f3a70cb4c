// The pack as the host's load command answers it, read by the player, the panel and the views.

export type SpriteState = 'idle' | 'walking' | 'sleeping' | 'dragging';

export interface LoadedCustomAction {
  id: string;
  display_name: string;
  playback: string;
  duration_ms: number;
  sprite: string;
}

export interface LoadedPack {
  package_name: string;
  display_name: string;
  idle: string;
  sleeping: string | null;
  walking: string | null;
  dragging: string | null;
  durations_ms: Record<string, number>;
  custom_actions: LoadedCustomAction[];
}

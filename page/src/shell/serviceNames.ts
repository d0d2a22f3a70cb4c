// Every service the page calls on the host, by the names of the host's service table. Written by
// page/scripts/generate-service-list.mjs from src/lib/bridge/services.json: change the list there
// and run `npm run generate` (the page build does it too).
export const serviceNames = [
  'outer_position',
  'scale_factor',
  'set_size',
  'set_position',
  'available_monitors',
  'primary_monitor',
  'start_dragging',
  'close',
  'open_dialog',
  'autostart_enabled',
  'set_autostart',
  'set_all_workspaces',
  'set_status_icon',
  'watch_moves',
  'show_sprite',
  'saved_record',
  'save_record',
  'sample_pack',
  'invoke',
] as const;

export type ServiceName = (typeof serviceNames)[number];

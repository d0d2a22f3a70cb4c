// Every service the page calls on the host, by the names of the host's service table.
// docs/bridge.md lists the host's table; a test holds these names to it, as the host's own test
// holds the table, so a service added on one side cannot go missing on the other.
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
  'invoke',
] as const;

export type ServiceName = (typeof serviceNames)[number];

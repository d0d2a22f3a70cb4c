// Every service the page calls on the host, by the names of the host's service table, with the
// way each travels where the host offers messages. A message costs a fraction of a request;
// a host command can answer with a whole pack, hundreds of megabytes, which only the fetch
// path streams into one buffer. docs/bridge.md lists the host's table; a test holds these
// names to it, as the host's own test holds the table, so a service added on one side cannot
// go missing on the other.
export const serviceTransports = {
  outer_position: 'message',
  scale_factor: 'message',
  set_size: 'message',
  set_position: 'message',
  available_monitors: 'message',
  primary_monitor: 'message',
  start_dragging: 'message',
  close: 'message',
  open_dialog: 'message',
  autostart_enabled: 'message',
  set_autostart: 'message',
  set_all_workspaces: 'message',
  set_status_icon: 'message',
  watch_moves: 'message',
  show_sprite: 'message',
  saved_record: 'message',
  save_record: 'message',
  invoke: 'fetch',
} as const satisfies Record<string, 'message' | 'fetch'>;

export type ServiceName = keyof typeof serviceTransports;

export const serviceNames = Object.keys(serviceTransports) as ServiceName[];

import { BridgeShell } from './bridgeShell';
import type { Shell } from './shell';

// The shell the page runs with. The browser-test build swaps this module for one that
// hands out the fake shell; every other build talks to the host.
export function createPageShell(): Shell {
  return new BridgeShell();
}

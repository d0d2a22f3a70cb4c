import type { Monitor, Shell } from '../shell/shell';

export interface LogicalRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

// Halves go towards positive infinity: -2.5 gives -2, 2.5 gives 3.
export function roundHalfUp(value: number): number {
  return Math.floor(value + 0.5);
}

// Left and top edges belong to a monitor, right and bottom edges to its neighbour.
export function monitorHolding(monitors: readonly Monitor[], cx: number, cy: number): Monitor | undefined {
  return monitors.find(
    ({ position, size }) =>
      position.x <= cx && cx < position.x + size.width && position.y <= cy && cy < position.y + size.height,
  );
}

// A monitor list that cannot be read counts as empty.
export function readMonitors(shell: Shell): Promise<Monitor[]> {
  return shell.availableMonitors().catch((): Monitor[] => []);
}

// The monitor under a physical point, else the primary one (a failed query counts as none).
export async function monitorAt(
  shell: Shell,
  monitors: readonly Monitor[],
  cx: number,
  cy: number,
): Promise<Monitor | null> {
  return monitorHolding(monitors, cx, cy) ?? (await shell.primaryMonitor().catch(() => null));
}

// A monitor that reports no scale of its own is taken at the window's.
export function logicalBounds(monitor: Monitor, windowScale: number): LogicalRect {
  const scale = monitor.scaleFactor || windowScale;
  return {
    left: monitor.position.x / scale,
    top: monitor.position.y / scale,
    width: monitor.size.width / scale,
    height: monitor.size.height / scale,
  };
}

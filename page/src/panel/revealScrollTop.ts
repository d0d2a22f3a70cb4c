import { nearestScrollTop } from './nearestScrollTop';

// A stretch of a scrolling box's content, measured from the top of that content.
export interface Span {
  top: number;
  height: number;
}

// The scroll offset that shows the target whole with the least movement, together with the
// companion when both fit in the view at once; otherwise the target alone.
export function revealScrollTop(scrollTop: number, viewHeight: number, target: Span, companion: Span | null): number {
  if (companion) {
    const top = Math.min(target.top, companion.top);
    const bottom = Math.max(target.top + target.height, companion.top + companion.height);
    if (bottom - top <= viewHeight) return nearestScrollTop(scrollTop, viewHeight, top, bottom - top);
  }
  return nearestScrollTop(scrollTop, viewHeight, target.top, target.height);
}

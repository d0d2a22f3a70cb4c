// The scroll offset that shows an item whole while moving the list as little
// as possible: unchanged when the item is already in view, else aligned to the
// nearer edge. An item taller than the view is aligned to its top.
export function nearestScrollTop(scrollTop: number, viewHeight: number, itemTop: number, itemHeight: number): number {
  if (itemTop < scrollTop) return itemTop;
  const itemBottom = itemTop + itemHeight;
  if (itemBottom > scrollTop + viewHeight) return Math.min(itemTop, itemBottom - viewHeight);
  return scrollTop;
}

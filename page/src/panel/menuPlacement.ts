// Where a dropdown list floats, in the window's logical pixels. The list is
// never measured: its height is estimated from the option count (an option is
// at least 30 tall, plus the list's padding and border), which is enough to
// choose a side and keep it inside the window.

export interface MenuPlacement {
  top: number;
  left: number;
  width: number;
  maxHeight: number;
}

export interface ButtonRect {
  left: number;
  top: number;
  bottom: number;
  width: number;
}

export interface Viewport {
  width: number;
  height: number;
}

const windowMargin = 8;
const buttonGap = 4;
const optionHeightEstimate = 32;
const listChromeEstimate = 8;
const tallestList = 220;
const shortestList = 80;
const narrowestWidth = 112;
const narrowestInTinyWindow = 96;

export function placeMenu(viewport: Viewport, button: ButtonRect, optionCount: number): MenuPlacement {
  const maxHeight = Math.min(tallestList, Math.max(shortestList, viewport.height - 2 * windowMargin));
  const expectedHeight = Math.min(maxHeight, optionCount * optionHeightEstimate + listChromeEstimate);
  const spaceBelow = viewport.height - button.bottom;
  const spaceAbove = button.top;
  const needed = expectedHeight + windowMargin;
  const top =
    spaceBelow < needed && spaceAbove > needed
      ? Math.max(windowMargin, button.top - expectedHeight - buttonGap)
      : Math.min(viewport.height - expectedHeight - windowMargin, button.bottom + buttonGap);
  const width = Math.min(
    Math.max(button.width, narrowestWidth),
    Math.max(narrowestInTinyWindow, viewport.width - 2 * windowMargin),
  );
  const left = Math.max(windowMargin, Math.min(button.left, viewport.width - width - windowMargin));
  return { top, left, width, maxHeight };
}

export function samePlacement(a: MenuPlacement | null, b: MenuPlacement): boolean {
  return a !== null && a.top === b.top && a.left === b.left && a.width === b.width && a.maxHeight === b.maxHeight;
}

import type { RefObject } from 'preact';
import { useLayoutEffect } from 'preact/hooks';
import { revealScrollTop, type Span } from './revealScrollTop';

function spanIn(panel: HTMLElement, element: HTMLElement): Span {
  const box = element.getBoundingClientRect();
  const top = box.top - panel.getBoundingClientRect().top - panel.clientTop + panel.scrollTop;
  return { top, height: box.height };
}

// Scrolls the panel the least needed to show the target whole (and the companion too, when
// both fit) each time `shownWith` changes while the target is there. The window takes its
// panel size only after the panel is drawn, so every resize while the target is shown
// brings it back into view as well. Only the panel's own offset moves: focus stays put.
export function useRevealInPanel(
  panelRef: RefObject<HTMLElement>,
  targetRef: RefObject<HTMLElement>,
  companionRef: RefObject<HTMLElement>,
  shownWith: unknown,
): void {
  useLayoutEffect(() => {
    const reveal = () => {
      const panel = panelRef.current;
      const target = targetRef.current;
      if (!panel || !target) return;
      const companion = companionRef.current;
      const next = revealScrollTop(
        panel.scrollTop,
        panel.clientHeight,
        spanIn(panel, target),
        companion ? spanIn(panel, companion) : null,
      );
      if (next !== panel.scrollTop) panel.scrollTop = next;
    };
    if (!targetRef.current) return;
    reveal();
    window.addEventListener('resize', reveal);
    return () => window.removeEventListener('resize', reveal);
  }, [shownWith]);
}

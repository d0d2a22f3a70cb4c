import { useLayoutEffect, useRef } from 'preact/hooks';

// Escape closes the open panel wherever the keyboard is in the page. A control that takes the
// key for itself (an open dropdown closes its list) prevents its default first, and the panel
// stays open then.
export function useEscapeToClose(shown: boolean, close: () => void): void {
  const latestClose = useRef(close);
  latestClose.current = close;
  useLayoutEffect(() => {
    if (!shown) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      latestClose.current();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [shown]);
}

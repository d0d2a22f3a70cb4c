import { render, type ComponentChildren } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';

// Draws its children in a container of their own at the end of the document
// body, outside every ancestor that would clip them or capture a fixed element.
// Kept here rather than taken from preact/compat, whose import changes how
// every element on the page maps its event props.
export function BodyLayer({ children }: { children: ComponentChildren }) {
  const [host] = useState(() => document.createElement('div'));
  useLayoutEffect(() => {
    document.body.append(host);
    return () => {
      render(null, host);
      host.remove();
    };
  }, [host]);
  useLayoutEffect(() => {
    render(children, host);
  });
  return null;
}

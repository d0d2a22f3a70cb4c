import type { Shell } from '../../src/shell/shell';
import { FakeShell, type FakeShellSetup } from '../../src/shell/testing/fakeShell';

declare global {
  interface Window {
    __lumoFakeShellSetup?: FakeShellSetup;
    __lumoShell?: FakeShell;
  }
}

// Stands in for src/shell/pageShell.ts in the browser-test build: the page gets a fake
// shell made from what the test put in `window.__lumoFakeShellSetup`, and the test reaches
// the same object as `window.__lumoShell`.
export function createPageShell(): Shell {
  const shell = FakeShell.fromSetup(window.__lumoFakeShellSetup ?? {});
  window.__lumoShell = shell;
  return shell;
}

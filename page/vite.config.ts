import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';

// The mode that the browser tests build: the page talks to the fake shell instead of the
// host. Only this mode swaps the shell; a plain `vite build` always ships the bridge shell.
export const browserTestMode = 'browser-test';

const testShellEntry = fileURLToPath(new URL('./browser-tests/support/testPageShell.ts', import.meta.url));

function fakeShellForBrowserTests(): Plugin {
  return {
    name: 'lumo-fake-shell-for-browser-tests',
    enforce: 'pre',
    resolveId(source) {
      return /\/shell\/pageShell(\.ts)?$/.test(source) ? testShellEntry : null;
    },
  };
}

export default defineConfig(({ mode }) => ({
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  plugins: mode === browserTestMode ? [fakeShellForBrowserTests()] : [],
  server: { host: '127.0.0.1', port: 1420, strictPort: true },
  build: { assetsDir: 'assets', target: 'es2022' },
}));

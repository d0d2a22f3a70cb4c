import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import type { TestProject } from 'vitest/node';
import { browserTestMode } from '../../vite.config';
import { serveDirectory } from './staticServer';

declare module 'vitest' {
  export interface ProvidedContext {
    playerPageUrl: string;
  }
}

// Builds the page once per run, with the fake shell, into a fresh folder (so that parallel
// runs never share one) and serves it on a free port for every test file.
export default async function setup(project: TestProject) {
  const outDir = await mkdtemp(join(tmpdir(), 'lumo-page-test-'));
  await build({
    root: fileURLToPath(new URL('../..', import.meta.url)),
    mode: browserTestMode,
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true },
  });
  const { url, server } = await serveDirectory(outDir);
  project.provide('playerPageUrl', url);
  return async () => {
    await new Promise((resolve) => server.close(resolve));
    await rm(outDir, { recursive: true, force: true });
  };
}

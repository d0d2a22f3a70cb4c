import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { serviceNames } from './serviceNames';

// The first column of the service table in docs/bridge.md, the host's table as documented.
function documentedServices(): string[] {
  const docs = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'docs', 'bridge.md');
  const text = readFileSync(docs, 'utf8');
  const lines = text.split('\n');
  const header = lines.findIndex((line) => line.startsWith('| Service |'));
  const names: string[] = [];
  for (const line of lines.slice(header + 2)) {
    const name = /^\| `([a-z_]+)` \|/.exec(line);
    if (!name) break;
    names.push(name[1]);
  }
  return names;
}

describe('the services the page calls', () => {
  it('are the ones the host documents, no more and no fewer', () => {
    const documented = documentedServices();
    expect(documented.length).toBeGreaterThan(10);
    expect([...serviceNames].sort()).toEqual([...documented].sort());
  });
});

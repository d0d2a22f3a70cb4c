import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { serviceNames } from './serviceNames';

const page = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const generator = join(page, 'scripts', 'generate-service-list.mjs');
const list = join(page, '..', 'src', 'lib', 'bridge', 'services.json');

describe('the services the page calls', () => {
  it('are the list of bridge services, in its order', () => {
    const listed = (JSON.parse(readFileSync(list, 'utf8')) as Array<{ name: string }>).map((service) => service.name);
    expect(listed.length).toBeGreaterThan(10);
    expect([...serviceNames]).toEqual(listed);
  });

  // The generator's own check: this file and the table of docs/bridge.md are exactly what it
  // writes from the list, so neither was edited by hand nor left behind by a change of the list.
  it('and the documented table are what the generator writes from that list', () => {
    expect(() => execFileSync(process.execPath, [generator, '--check'], { stdio: 'pipe' })).not.toThrow();
  });
});

// Prints how long Chromium takes to turn a large bridge answer (a pack of about 50 MB of
// JSON, as a load without references answers) into an object, read as the page reads it
// against parsing alone, and how long a large sprite sheet takes to become a blob URL. Run
// with `npm run bench` in page/.
import { createServer } from 'node:http';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { expect, it } from 'vitest';
import { chromiumFlags, chromiumPath } from '../browser-tests/support/playerPage';

const megabytes = 50;

function largePack(): string {
  // Base64-like filler split over the four sheets and a few actions, as a real pack is.
  const sheet = 'iVBORw0KGgo'
    .repeat(Math.ceil((megabytes * 1024 * 1024) / 8 / 11))
    .slice(0, (megabytes * 1024 * 1024) / 8);
  const actions = Array.from({ length: 4 }, (_, i) => ({
    id: `a${i}`,
    display_name: '動作',
    playback: 'loop',
    duration_ms: 1000,
    sprite: sheet,
  }));
  return JSON.stringify({
    package_name: 'big',
    display_name: '大角色包',
    idle: sheet,
    walking: sheet,
    sleeping: sheet,
    dragging: sheet,
    durations_ms: { idle: 1000 },
    custom_actions: actions,
  });
}

it(`reads a ${megabytes} MB answer and makes sprite URLs`, { timeout: 300000 }, async () => {
  const body = Buffer.from(largePack());
  const server = createServer((request, response) => {
    if (request.url === '/pack.json') {
      response.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': body.length });
      response.end(body);
    } else {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end('<!doctype html>');
    }
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const address = server.address();
  const url = `http://127.0.0.1:${typeof address === 'object' && address ? address.port : 0}`;
  const profile = await mkdtemp(join(tmpdir(), 'lumo-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumFlags,
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(url);
    const figures = await page.evaluate(async () => {
      const text = await (await fetch('/pack.json')).text();
      // An answer reaches the page as the body text of a message to its own window.
      const asMessage = () =>
        new Promise<unknown>((resolve) => {
          const listen = (event: MessageEvent) => {
            removeEventListener('message', listen);
            resolve(JSON.parse((event.data as { body: string }).body));
          };
          addEventListener('message', listen);
          postMessage({ body: text }, '*');
        });
      const readers: Record<string, () => Promise<unknown>> = {
        'posted to its own window + JSON.parse (the page)': asMessage,
        'JSON.parse alone': async () => JSON.parse(text),
      };
      const out: Record<string, number> = {};
      for (const [name, read] of Object.entries(readers)) {
        const times: number[] = [];
        for (let round = 0; round < 3; round += 1) {
          const started = performance.now();
          const value = (await read()) as { idle: string };
          if (typeof value.idle !== 'string') throw new Error('bad parse');
          times.push(performance.now() - started);
        }
        out[name] = times.sort((a, b) => a - b)[1]!;
      }
      const sheet = btoa(String.fromCharCode(...new Uint8Array(65535).map((_, i) => i * 7))).repeat(128);
      const fromBase64 = (Uint8Array as unknown as { fromBase64?: (s: string) => Uint8Array }).fromBase64;
      let started = performance.now();
      if (fromBase64)
        URL.revokeObjectURL(
          URL.createObjectURL(new Blob([fromBase64(sheet) as Uint8Array<ArrayBuffer>], { type: 'image/png' })),
        );
      out[`${(sheet.length / 1048576).toFixed(1)} MB sheet to blob URL, Uint8Array.fromBase64`] =
        performance.now() - started;
      started = performance.now();
      const binary = atob(sheet);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
      URL.revokeObjectURL(URL.createObjectURL(new Blob([bytes], { type: 'image/png' })));
      out[`${(sheet.length / 1048576).toFixed(1)} MB sheet to blob URL, atob`] = performance.now() - started;
      return out;
    });
    console.log(`\n${(body.length / 1048576).toFixed(1)} MB answer in Chromium (median of 3, ms):`);
    for (const [name, ms] of Object.entries(figures)) console.log(`  ${name.padEnd(48)} ${ms.toFixed(1)}`);
    expect(Object.keys(figures).length).toBeGreaterThanOrEqual(4);
  } finally {
    await context.close();
    await rm(profile, { recursive: true, force: true });
    server.close();
  }
});

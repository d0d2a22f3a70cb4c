import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BridgeShell } from './bridgeShell';
import { readJsonBody } from './readJsonBody';

function streamOf(chunks: Uint8Array[]): ReadableStream<Uint8Array> {
  return new ReadableStream({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(chunk);
      controller.close();
    },
  });
}

function chunked(text: string, size: number): Uint8Array[] {
  const bytes = new TextEncoder().encode(text);
  const chunks: Uint8Array[] = [];
  for (let i = 0; i < bytes.length; i += size) chunks.push(bytes.subarray(i, i + size));
  return chunks;
}

describe('readJsonBody', () => {
  const value = { display_name: '測試角色', idle: 'A'.repeat(5000), list: [1, 2, 3] };
  const text = JSON.stringify(value);
  const length = new TextEncoder().encode(text).length;

  it.each([
    ['the declared length', String(length)],
    ['no declared length', null],
    ['a declared length that is too short', '10'],
    ['a declared length that is too long', String(length * 3)],
  ])('reads a chunked answer with %s', async (_label, declared) => {
    const headers = new Headers(declared === null ? {} : { 'Content-Length': declared });
    const response = new Response(streamOf(chunked(text, 777)), { headers });
    expect(await readJsonBody(response)).toEqual(value);
  });

  it('keeps multi-byte characters split across chunks whole', async () => {
    const response = new Response(streamOf(chunked('"桌面夥伴"', 1)));
    expect(await readJsonBody(response)).toBe('桌面夥伴');
  });

  it('reads null', async () => {
    expect(await readJsonBody(new Response('null'))).toBeNull();
  });
});

describe('BridgeShell', () => {
  const fetchMock = vi.fn();
  let shell: BridgeShell;

  beforeEach(() => {
    vi.stubGlobal('fetch', fetchMock);
    fetchMock.mockReset();
    shell = new BridgeShell();
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  function answer(body: string, status = 200) {
    fetchMock.mockResolvedValueOnce(new Response(body, { status }));
  }

  it.each([
    ['outer_position', () => shell.outerPosition(), {}, '{"x":1,"y":2}', { x: 1, y: 2 }],
    ['scale_factor', () => shell.scaleFactor(), {}, '2', 2],
    ['set_size', () => shell.setSize(260, 650), { width: 260, height: 650 }, 'null', undefined],
    ['set_position', () => shell.setPosition(-3, 4), { x: -3, y: 4 }, 'null', undefined],
    ['available_monitors', () => shell.availableMonitors(), {}, '[]', []],
    ['primary_monitor', () => shell.primaryMonitor(), {}, 'null', null],
    ['start_dragging', () => shell.startDragging(), {}, 'null', undefined],
    ['close', () => shell.close(), {}, 'null', undefined],
    [
      'open_dialog',
      () => shell.openFileDialog({ multiple: false, title: 't', filters: [{ name: 'n', extensions: ['zip'] }] }),
      { multiple: false, title: 't', filters: [{ name: 'n', extensions: ['zip'] }] },
      '"/a.zip"',
      '/a.zip',
    ],
    [
      'invoke',
      () => shell.invoke('load_pack_from_path', { path: '/a.zip' }),
      { command: 'load_pack_from_path', args: { path: '/a.zip' } },
      '{"display_name":"x"}',
      { display_name: 'x' },
    ],
  ])('posts %s to the bridge', async (service, call, args, body, expected) => {
    answer(body);
    expect(await (call as () => Promise<unknown>)()).toEqual(expected);
    const [url, init] = fetchMock.mock.calls[0]!;
    expect(url).toBe(`lumo://localhost/__bridge/${service}`);
    expect(init.method).toBe('POST');
    expect(init.headers['X-Lumo-Bridge']).toBe('1');
    expect(JSON.parse(init.body)).toEqual(args);
  });

  it.each([400, 403, 404, 422, 500])('rejects with the body text, unchanged, on status %d', async (status) => {
    answer('角色包格式錯誤：manifest.json 第 3 行', status);
    await expect(shell.invoke('load_pack_from_path', { path: '/a' })).rejects.toThrow(
      new Error('角色包格式錯誤：manifest.json 第 3 行'),
    );
  });

  it('hands window moves to subscribers until they unsubscribe', async () => {
    fetchMock.mockImplementation(async () => new Response('null'));
    const seen: Array<{ x: number; y: number }> = [];
    const unsubscribe = await shell.onMoved((position) => seen.push(position));
    window.__lumoWindowMoved?.(10, 20);
    unsubscribe();
    window.__lumoWindowMoved?.(30, 40);
    expect(seen).toEqual([{ x: 10, y: 20 }]);
  });

  it("hands the host's hidden and open-panel events to the page's handlers, calling nothing", () => {
    const seen: unknown[] = [];
    window.__lumoWindowHidden?.(true);
    shell.onHostEvents({ hidden: (hidden) => seen.push(hidden), openPanel: () => seen.push('panel') });
    window.__lumoWindowHidden?.(true);
    window.__lumoOpenPanel?.();
    window.__lumoWindowHidden?.(false);
    expect(seen).toEqual([true, 'panel', false]);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  // The host sends moves to nobody otherwise: the first subscription asks, the last one to go
  // stops them, and the ones between say nothing.
  it('asks the host for moves only while someone listens', async () => {
    fetchMock.mockImplementation(async () => new Response('null'));
    const asked = () =>
      fetchMock.mock.calls.map(([url, init]) => [String(url).split('/').pop(), JSON.parse(init.body).enabled]);
    const first = await shell.onMoved(() => {});
    const second = await shell.onMoved(() => {});
    expect(asked()).toEqual([['watch_moves', true]]);
    first();
    first();
    expect(asked()).toEqual([['watch_moves', true]]);
    second();
    await Promise.resolve();
    expect(asked()).toEqual([
      ['watch_moves', true],
      ['watch_moves', false],
    ]);
    await shell.onMoved(() => {});
    expect(asked().at(-1)).toEqual(['watch_moves', true]);
  });
});

describe('BridgeShell where the host takes messages', () => {
  const fetchMock = vi.fn();
  const posted: Array<{ service: string; args: unknown }> = [];
  let reply: (service: string) => { status: number; body: string } | null;
  let shell: BridgeShell;

  // Stands in for the host's script in the page: answers each call with the window as the
  // answer's source, the way the page receives its own window's messages.
  function forwarder(event: MessageEvent): void {
    const call = event.data as { lumoBridgeCall?: number; service: string; body: string };
    if (typeof call?.lumoBridgeCall !== 'number') return;
    posted.push({ service: call.service, args: JSON.parse(call.body) });
    const answer = reply(call.service);
    if (answer === null) return;
    window.dispatchEvent(
      new MessageEvent('message', { data: { lumoBridgeAnswer: call.lumoBridgeCall, ...answer }, source: window }),
    );
  }

  beforeEach(() => {
    vi.stubGlobal('fetch', fetchMock);
    fetchMock.mockReset();
    posted.length = 0;
    reply = () => ({ status: 200, body: 'null' });
    window.__LUMO_BRIDGE_MESSAGES__ = true;
    window.addEventListener('message', forwarder);
    shell = new BridgeShell();
  });
  afterEach(() => {
    window.removeEventListener('message', forwarder);
    delete window.__LUMO_BRIDGE_MESSAGES__;
    vi.unstubAllGlobals();
  });

  it.each([
    ['outer_position', () => shell.outerPosition(), {}, '{"x":1,"y":2}', { x: 1, y: 2 }],
    ['set_position', () => shell.setPosition(-3, 4), { x: -3, y: 4 }, 'null', undefined],
    ['set_size', () => shell.setSize(260, 650), { width: 260, height: 650 }, 'null', undefined],
    ['primary_monitor', () => shell.primaryMonitor(), {}, 'null', null],
  ])('posts %s as a message and never fetches it', async (service, call, args, body, expected) => {
    reply = () => ({ status: 200, body });
    expect(await (call as () => Promise<unknown>)()).toEqual(expected);
    expect(posted).toEqual([{ service, args }]);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('keeps host commands, whose answers can be whole packs, on the streamed fetch path', async () => {
    fetchMock.mockResolvedValueOnce(new Response('{"display_name":"x"}'));
    expect(await shell.invoke('load_pack_from_path', { path: '/a.zip' })).toEqual({ display_name: 'x' });
    expect(posted).toEqual([]);
    expect(fetchMock.mock.calls[0]![0]).toBe('lumo://localhost/__bridge/invoke');
  });

  it.each([400, 403, 404, 500])('rejects with the body text, unchanged, on status %d', async (status) => {
    reply = () => ({ status, body: 'window service not permitted: set_size' });
    await expect(shell.setSize(1, 1)).rejects.toThrow(new Error('window service not permitted: set_size'));
  });

  it('matches answers to their calls and ignores answers from other windows', async () => {
    reply = () => null;
    const first = shell.outerPosition();
    const second = shell.scaleFactor();
    await vi.waitFor(() => expect(posted).toHaveLength(2));
    // A fresh shell numbers its calls from 1.
    const [one, two] = [1, 2] as const;
    const answer = (id: number, body: string, source: Window | null) =>
      window.dispatchEvent(new MessageEvent('message', { data: { lumoBridgeAnswer: id, status: 200, body }, source }));
    answer(two, '99', null);
    answer(two, '2', window);
    answer(one, '{"x":5,"y":6}', window);
    answer(one, '{"x":0,"y":0}', window);
    expect(await second).toBe(2);
    expect(await first).toEqual({ x: 5, y: 6 });
  });
});

describe('the fake shell', () => {
  it('holds calls until released and fails them with a text', async () => {
    const { FakeShell } = await import('./testing/fakeShell');
    const fake = new FakeShell();
    fake.hold('scaleFactor');
    let answered = false;
    const pending = fake.scaleFactor().then(() => (answered = true));
    await Promise.resolve();
    expect(answered).toBe(false);
    fake.release('scaleFactor');
    await pending;
    expect(answered).toBe(true);
    fake.fail('close', 'no');
    await expect(fake.close()).rejects.toThrow('no');
    expect(fake.closed).toBe(false);
  });
});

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
    const seen: Array<{ x: number; y: number }> = [];
    const unsubscribe = await shell.onMoved((position) => seen.push(position));
    window.__lumoWindowMoved?.(10, 20);
    unsubscribe();
    window.__lumoWindowMoved?.(30, 40);
    expect(seen).toEqual([{ x: 10, y: 20 }]);
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe('the fake shell', () => {
  it('holds calls until released and fails them with a text', async () => {
    const { FakeShell } = await import('./fakeShell');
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

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BridgeShell } from './bridgeShell';

describe('BridgeShell', () => {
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

  const asked = () => posted.map(({ service, args }) => [service, (args as { enabled?: boolean }).enabled]);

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
    ['set_autostart', () => shell.setAutostart(true), { enabled: true }, 'true', true],
    ['save_record', () => shell.saveRecord({ a: 'b' }), { record: { a: 'b' } }, 'null', undefined],
    [
      'sample_pack',
      () => shell.samplePack(),
      {},
      '"/usr/share/lumo-pet-player/lumo-sample.lumopack.zip"',
      '/usr/share/lumo-pet-player/lumo-sample.lumopack.zip',
    ],
    [
      'invoke',
      () => shell.invoke('load_pack_from_path', { path: '/a.zip', sprites: 'reference' }),
      { command: 'load_pack_from_path', args: { path: '/a.zip', sprites: 'reference' } },
      '{"display_name":"x","idle":"sprite-1/0"}',
      { display_name: 'x', idle: 'sprite-1/0' },
    ],
  ])('posts %s as a message and never fetches it', async (service, call, args, body, expected) => {
    reply = () => ({ status: 200, body });
    expect(await (call as () => Promise<unknown>)()).toEqual(expected);
    expect(posted).toEqual([{ service, args }]);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it.each([400, 403, 404, 413, 422, 500])('rejects with the body text, unchanged, on status %d', async (status) => {
    reply = () => ({ status, body: '角色包格式錯誤：manifest.json 第 3 行' });
    await expect(shell.invoke('load_pack_from_path', { path: '/a' })).rejects.toThrow(
      new Error('角色包格式錯誤：manifest.json 第 3 行'),
    );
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

  it('hands window moves to subscribers until they unsubscribe', async () => {
    const seen: Array<{ x: number; y: number }> = [];
    const unsubscribe = await shell.onMoved((position) => seen.push(position));
    window.__lumoWindowMoved?.(10, 20);
    unsubscribe();
    window.__lumoWindowMoved?.(30, 40);
    expect(seen).toEqual([{ x: 10, y: 20 }]);
    await vi.waitFor(() =>
      expect(asked()).toEqual([
        ['watch_moves', true],
        ['watch_moves', false],
      ]),
    );
  });

  it("hands the host's hidden and panel events to the page's handlers, calling nothing", () => {
    const seen: unknown[] = [];
    let open = false;
    window.__lumoWindowHidden?.(true);
    shell.onHostEvents({
      hidden: (hidden) => seen.push(hidden),
      openPanel: () => seen.push('panel'),
      togglePanel: () => {
        open = !open;
        seen.push(open ? 'opened' : 'closed');
        return open;
      },
    });
    window.__lumoWindowHidden?.(true);
    window.__lumoOpenPanel?.();
    // The host reads whether the panel opened from the handler's answer.
    expect(window.__lumoTogglePanel?.()).toBe(true);
    expect(window.__lumoTogglePanel?.()).toBe(false);
    window.__lumoWindowHidden?.(false);
    expect(seen).toEqual([true, 'panel', 'opened', 'closed', false]);
    expect(posted).toEqual([]);
  });

  // The host sends moves to nobody otherwise: the first subscription asks, the last one to go
  // stops them, and the ones between say nothing.
  it('asks the host for moves only while someone listens', async () => {
    const first = await shell.onMoved(() => {});
    const second = await shell.onMoved(() => {});
    expect(asked()).toEqual([['watch_moves', true]]);
    first();
    first();
    expect(asked()).toEqual([['watch_moves', true]]);
    second();
    await vi.waitFor(() => expect(asked()).toHaveLength(2));
    expect(asked()).toEqual([
      ['watch_moves', true],
      ['watch_moves', false],
    ]);
    await shell.onMoved(() => {});
    expect(asked().at(-1)).toEqual(['watch_moves', true]);
  });
});

describe('BridgeShell where no host announced itself', () => {
  const fetchMock = vi.fn();
  const posted: unknown[] = [];
  const record = (event: MessageEvent) => posted.push(event.data);

  beforeEach(() => {
    vi.stubGlobal('fetch', fetchMock);
    posted.length = 0;
    window.addEventListener('message', record);
  });
  afterEach(() => {
    window.removeEventListener('message', record);
    vi.unstubAllGlobals();
  });

  // A call nobody would answer fails at once with what is missing, instead of waiting forever.
  it.each([
    ['outer_position', (shell: BridgeShell) => shell.outerPosition()],
    ['set_position', (shell: BridgeShell) => shell.setPosition(1, 2)],
    ['invoke', (shell: BridgeShell) => shell.invoke('load_pack_from_path', { path: '/a' })],
  ])('fails %s at once, posting and fetching nothing', async (service, call) => {
    const shell = new BridgeShell();
    await expect(call(shell)).rejects.toThrow(
      new Error(`no host answers ${service}: the page is not running in Lumo Pet Player`),
    );
    await new Promise((done) => setTimeout(done, 0));
    expect(posted).toEqual([]);
    expect(fetchMock).not.toHaveBeenCalled();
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

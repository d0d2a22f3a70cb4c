import { cleanup, fireEvent, render } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PlayerController } from '../player/controller';
import { action, makeController, pack, settle } from '../player/testing/fixtures';
import { FakeShell } from '../shell/testing/fakeShell';
import { App } from './App';
import { HostSprite } from './hostSprite';
import { SpriteUrls, type UrlFactory } from './spriteUrls';

class CountingUrls implements UrlFactory {
  created: string[] = [];
  revoked: string[] = [];
  create() {
    const url = `blob:test/${this.created.length}`;
    this.created.push(url);
    return url;
  }
  revoke(url: string) {
    this.revoked.push(url);
  }
}

let controller: PlayerController;

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  cleanup();
  controller?.dispose();
  vi.useRealTimers();
});

async function mount(options: Parameters<typeof makeController>[0] = {}) {
  const made = makeController({ settings: { wander: false }, ...options });
  controller = made.controller;
  const urls = new CountingUrls();
  const hostSprite = made.shell.drawsSprites ? new HostSprite(made.shell) : null;
  const view = render(<App controller={controller} spriteUrls={new SpriteUrls(urls)} hostSprite={hostSprite} />);
  await vi.advanceTimersByTimeAsync(0);
  await settle();
  const stage = view.container.querySelector('.stage') as HTMLElement;
  const box = () => view.container.querySelector('.sprite') as HTMLElement;
  return { ...made, view, stage, box, urls };
}

// idle-sheet is not real Base64 of a PNG, but the bytes do not matter here.
const loaded = pack({
  idle: btoa('idle'),
  walking: btoa('walk'),
  sleeping: btoa('zzz'),
  dragging: btoa('drag'),
  custom_actions: [action('wave', { sprite: btoa('wave'), duration_ms: 2000 })],
});

describe('the page root and the stage', () => {
  it('opens with the panel and the generic label when nothing is stored', async () => {
    const { view, stage, box } = await mount();
    expect(view.container.firstElementChild?.className).toBe('player player-open');
    expect(stage.getAttribute('aria-label')).toBe('Lumo 桌面夥伴');
    expect(box().style.backgroundImage).toBe('');
    expect(box().style.getPropertyValue('--duration')).toBe('3000ms');
    expect(box().style.getPropertyValue('--quarter-duration')).toBe('750ms');
    expect(view.getByText('先匯入角色包')).toBeTruthy();
  });

  it('shows a small badge in place of the pet only while no pack is loaded and the panel is closed', async () => {
    const { view, stage } = await mount();
    const player = () => view.container.firstElementChild as HTMLElement;
    const badge = () => view.container.querySelector('.stage-placeholder');
    expect(badge()).toBeNull();
    expect(player().style.getPropertyValue('--stage-size')).toBe('224px');
    fireEvent.click(view.getByRole('button', { name: '收起設定' }));
    await settle();
    expect(badge()?.textContent).toBe('Lumo右鍵設定');
    expect(player().style.getPropertyValue('--stage-size')).toBe('72px');
    fireEvent.contextMenu(stage);
    await settle();
    expect(controller.getState().panelOpen).toBe(true);
    expect(badge()).toBeNull();
    expect(player().style.getPropertyValue('--stage-size')).toBe('224px');
  });

  it('shows the pack closed, labelled with its name, the sheet as a blob URL', async () => {
    const { view, stage, box, urls } = await mount({ loaded });
    expect(view.container.firstElementChild?.className).toBe('player');
    expect(view.container.querySelector('.panel')).toBeNull();
    expect(stage.getAttribute('aria-label')).toBe('Test 桌面夥伴');
    expect(box().className).toBe('sprite sprite-idle');
    expect(box().style.backgroundImage).toBe(`url("${urls.created[0]}")`);
    expect(view.container.querySelector('.stage-placeholder')).toBeNull();
  });

  it('passes quarter and whole cycle lengths that are not whole milliseconds', async () => {
    const { box } = await mount({ loaded: { ...loaded, durations_ms: { idle: 3001 } } });
    expect(box().style.getPropertyValue('--quarter-duration')).toBe('750.25ms');
    expect(box().style.getPropertyValue('--duration')).toBe('3001ms');
  });

  it('replaces the box when its key changes and keeps it when only the image does', async () => {
    const { box, shell } = await mount({ loaded });
    const first = box();
    controller.playAction('wave');
    await settle();
    const acting = box();
    expect(acting).not.toBe(first);
    controller.playAction('wave');
    await settle();
    expect(box()).not.toBe(acting);
    controller.resetActivity();
    await settle();
    const idle = box();
    shell.packs.set('/other.zip', { ...loaded, idle: btoa('other') });
    await controller.loadPack('/other.zip');
    await settle();
    expect(box()).toBe(idle);
  });

  it('releases the old blob URLs when another pack takes over', async () => {
    const { shell, urls } = await mount({ loaded });
    shell.packs.set('/other.zip', { ...loaded });
    await controller.loadPack('/other.zip');
    await settle();
    expect(urls.revoked).toEqual([urls.created[0]]);
    expect(urls.created).toHaveLength(2);
  });

  it('mirrors the walking sheet while walking left, and only then', async () => {
    const shell = new FakeShell();
    shell.position = { x: 1042, y: 300 };
    const { box } = await mount({ loaded, shell, settings: { wander: true, wanderSpeedPercent: 100 } });
    await vi.advanceTimersByTimeAsync(500 + 6500);
    expect(controller.getState()).toMatchObject({ isWalking: true, facingLeft: true });
    expect(box().className).toBe('sprite sprite-walking');
    expect(box().style.transform).toBe('scaleX(-1)');
    await vi.advanceTimersByTimeAsync(1600);
    expect(controller.getState()).toMatchObject({ isWalking: false, facingLeft: true });
    expect(box().style.transform).toBe('');
  });
});

describe('the character drawn by the host', () => {
  function hostShell() {
    const shell = new FakeShell();
    shell.drawsSprites = true;
    return shell;
  }
  const referenced = pack({
    idle: 'sprite-1/0',
    walking: 'sprite-1/1',
    sleeping: 'sprite-1/2',
    custom_actions: [action('wave', { sprite: 'sprite-1/3', duration_ms: 2000, playback: 'one-shot' })],
  });
  const declarations = (shell: FakeShell) => shell.callsOf('showSprite').map(([declaration]) => declaration);

  it('loads by reference, decodes nothing and leaves the box empty and still', async () => {
    const shell = hostShell();
    const { box, stage, urls } = await mount({ loaded: referenced, shell });
    expect(shell.callsOf('invoke')).toEqual([
      ['load_pack_from_path', { path: '/packs/test.lumopack.zip', sprites: 'reference' }],
    ]);
    expect(urls.created).toEqual([]);
    expect(box().className).toBe('sprite sprite-idle');
    expect(box().style.backgroundImage).toBe('');
    expect(stage.hasAttribute('data-host-drawn')).toBe(true);
  });

  it('declares what to show once per change, with the key that restarts it', async () => {
    const shell = hostShell();
    await mount({ loaded: referenced, shell });
    controller.playAction('wave');
    await settle();
    controller.playAction('wave');
    await settle();
    controller.resetActivity();
    await settle();
    expect(declarations(shell)).toEqual([
      {
        sprite: null,
        duration_ms: 3000,
        playback: 'loop',
        mirrored: false,
        shadow: 'normal',
        key: 'idle',
        x: 0,
        y: 0,
        size: 0,
        covers: [],
        pointer: 'character',
      },
      {
        sprite: 'sprite-1/0',
        duration_ms: 3000,
        playback: 'loop',
        mirrored: false,
        shadow: 'normal',
        key: 'idle',
        x: 0,
        y: 0,
        size: 0,
        covers: [],
        pointer: 'character',
      },
      {
        sprite: 'sprite-1/3',
        duration_ms: 2000,
        playback: 'once',
        mirrored: false,
        shadow: 'normal',
        key: 'action-1',
        x: 0,
        y: 0,
        size: 0,
        covers: [],
        pointer: 'character',
      },
      {
        sprite: 'sprite-1/3',
        duration_ms: 2000,
        playback: 'once',
        mirrored: false,
        shadow: 'normal',
        key: 'action-2',
        x: 0,
        y: 0,
        size: 0,
        covers: [],
        pointer: 'character',
      },
      {
        sprite: 'sprite-1/0',
        duration_ms: 3000,
        playback: 'loop',
        mirrored: false,
        shadow: 'normal',
        key: 'idle',
        x: 0,
        y: 0,
        size: 0,
        covers: [],
        pointer: 'character',
      },
    ]);
  });

  it('declares the open panel as covering the character', async () => {
    const shell = hostShell();
    const { stage } = await mount({ loaded: referenced, shell });
    expect(declarations(shell).at(-1)).toMatchObject({ covers: [], pointer: 'character' });
    fireEvent.contextMenu(stage);
    await settle();
    expect(declarations(shell).at(-1)).toMatchObject({
      covers: [{ x: 0, y: 0, width: 0, height: 0 }],
      pointer: 'window',
    });
    fireEvent.contextMenu(stage);
    await settle();
    expect(declarations(shell).at(-1)).toMatchObject({ covers: [], pointer: 'character' });
  });

  it('declares the mirror of a walk to the left', async () => {
    const shell = hostShell();
    shell.position = { x: 1042, y: 300 };
    await mount({ loaded: referenced, shell, settings: { wander: true, wanderSpeedPercent: 100 } });
    await vi.advanceTimersByTimeAsync(500 + 6500);
    expect(declarations(shell).at(-1)).toMatchObject({ sprite: 'sprite-1/1', key: 'walking', mirrored: true });
  });

  it('declares the sleeping sheet with its own shadow', async () => {
    const shell = hostShell();
    await mount({ loaded: referenced, shell, settings: { wander: false, sleeping: true, sleepAfterMinutes: 1 } });
    await vi.advanceTimersByTimeAsync(61_000);
    expect(declarations(shell).at(-1)).toEqual({
      sprite: 'sprite-1/2',
      duration_ms: 4000,
      playback: 'loop',
      mirrored: false,
      shadow: 'sleeping',
      key: 'sleeping',
      x: 0,
      y: 0,
      size: 0,
      covers: [],
      pointer: 'character',
    });
  });
});

describe('pointer handlers', () => {
  it('records a primary press and holds the pointer', async () => {
    const { stage } = await mount({ loaded });
    const capture = vi.fn();
    stage.setPointerCapture = capture;
    fireEvent.pointerDown(stage, { button: 0, buttons: 1, pointerId: 7, pageX: 50, pageY: 60 });
    expect(controller.getBookkeeping().pressPoint).not.toBeNull();
    expect(capture).toHaveBeenCalledWith(7);
  });

  it('ignores a press of another button', async () => {
    const { stage } = await mount({ loaded });
    fireEvent.pointerDown(stage, { button: 2, buttons: 2 });
    expect(controller.getBookkeeping().pressPoint).toBeNull();
  });

  it('drops the press on a move without the primary button', async () => {
    const { stage } = await mount({ loaded });
    fireEvent.pointerDown(stage, { button: 0, buttons: 1 });
    fireEvent.pointerMove(stage, { buttons: 0 });
    expect(controller.getBookkeeping().pressPoint).toBeNull();
    expect(controller.getState().isDragging).toBe(false);
  });

  it('ends the gesture on release and on cancel', async () => {
    const { stage } = await mount({ loaded });
    for (const end of [fireEvent.pointerUp, fireEvent.pointerCancel]) {
      fireEvent.pointerDown(stage, { button: 0, buttons: 1 });
      end(stage);
      expect(controller.getBookkeeping().pressPoint).toBeNull();
    }
  });

  it('opens the panel on a right click without the native menu', async () => {
    const { stage, view } = await mount({ loaded });
    const shown = fireEvent.contextMenu(stage);
    await settle();
    expect(shown).toBe(false);
    expect(controller.getState().panelOpen).toBe(true);
    expect(view.container.firstElementChild?.className).toBe('player player-open');
  });

  it('keeps the panel built once shown: closed, it is hidden and inert and keeps its last state', async () => {
    const { stage, view, shell } = await mount({ loaded });
    fireEvent.contextMenu(stage);
    await settle();
    const panel = view.container.querySelector('.panel') as HTMLElement;
    panel.scrollTop = 120;
    shell.packs.set('/packs/other.lumopack.zip', { ...loaded, display_name: 'Other' });
    await controller.loadPack('/packs/other.lumopack.zip');
    await settle();
    expect(view.container.querySelector('.panel')).toBe(panel);
    expect(panel.className).toBe('panel panel-closed');
    expect(panel.hasAttribute('inert')).toBe(true);
    expect(panel.scrollTop).toBe(0);
    expect(view.getByRole('heading').textContent).toBe('Test');

    fireEvent.contextMenu(stage);
    await settle();
    expect(view.container.querySelector('.panel')).toBe(panel);
    expect(panel.className).toBe('panel');
    expect(panel.hasAttribute('inert')).toBe(false);
    expect(view.getByRole('heading').textContent).toBe('Other');
  });

  it('passes clicks to the controller', async () => {
    const { stage } = await mount({ loaded, settings: { wander: false, actionTriggers: { wave: { onClick: true } } } });
    fireEvent.click(stage);
    expect(controller.getState().activeAction?.id).toBe('wave');
  });
});

describe('the panel inside the page root', () => {
  function viewportSize(width: number, height: number) {
    Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
    Object.defineProperty(window, 'innerHeight', { configurable: true, value: height });
    window.dispatchEvent(new Event('resize'));
  }
  afterEach(() => viewportSize(1024, 768));

  it.each([
    ['under the stage', 260, 650],
    ['a short window', 260, 90],
    ['a window only taller, as at 200 %', 224, 400],
  ])('is drawn only once the window has grown from the closed square: %s', async (_, width, height) => {
    viewportSize(224, 224);
    const { view, stage } = await mount({ loaded });
    const panel = () => view.container.querySelector('.panel') as HTMLElement | null;
    fireEvent.contextMenu(stage);
    await settle();
    expect(panel()?.className).toBe('panel panel-waiting');
    viewportSize(width, height);
    await settle();
    expect(panel()?.className).toBe('panel');
  });

  it('builds a new pack’s panel hidden a moment after the pack shows, ready for the first opening', async () => {
    const { view } = await mount({ loaded });
    expect(view.container.querySelector('.panel')).toBeNull();
    await vi.advanceTimersByTimeAsync(400);
    const panel = view.container.querySelector('.panel') as HTMLElement;
    expect(panel.className).toBe('panel panel-closed');
    expect(panel.hasAttribute('inert')).toBe(true);
    expect(panel.querySelector('.panel-title')?.textContent).toBe(loaded.display_name);
  });
});

import { describe, expect, it } from 'vitest';
import type { SpriteDeclaration } from '../shell/shell';
import { FakeShell } from '../shell/testing/fakeShell';
import { HostSprite } from './hostSprite';

function declaration(key: string, sprite: string | null = 'sprite-1/0'): SpriteDeclaration {
  return {
    sprite,
    duration_ms: 3000,
    playback: 'loop',
    mirrored: false,
    shadow: 'normal',
    key,
    x: 32,
    y: 32,
    size: 160,
    covers: [],
    pointer: 'character',
  };
}

async function settle() {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

describe('HostSprite', () => {
  it('sends a declaration once, however often it is repeated', async () => {
    const shell = new FakeShell();
    const host = new HostSprite(shell);
    host.declare(declaration('idle'));
    await settle();
    host.declare(declaration('idle'));
    await settle();
    expect(shell.callsOf('showSprite')).toEqual([[declaration('idle')]]);
  });

  it('sends one at a time and, of those made meanwhile, only the newest', async () => {
    const shell = new FakeShell();
    shell.hold('showSprite');
    const host = new HostSprite(shell);
    host.declare(declaration('idle'));
    host.declare(declaration('walking'));
    host.declare(declaration('action-1'));
    await settle();
    expect(shell.waitingCount('showSprite')).toBe(1);
    shell.release('showSprite');
    await settle();
    expect(shell.callsOf('showSprite')).toEqual([[declaration('idle')], [declaration('action-1')]]);
  });

  it('tries a refused declaration again when it is made again', async () => {
    const shell = new FakeShell();
    shell.fail('showSprite', 'unknown sprite: sprite-1/0');
    const host = new HostSprite(shell);
    host.declare(declaration('idle'));
    await settle();
    shell.succeed('showSprite');
    host.declare(declaration('idle'));
    await settle();
    expect(shell.callsOf('showSprite')).toHaveLength(2);
  });
});

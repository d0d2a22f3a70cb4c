import { afterEach, describe, expect, it, vi } from 'vitest';
import { pack } from '../player/testing/fixtures';
import { SpriteUrls, base64ToBytes } from './spriteUrls';

describe('base64ToBytes', () => {
  afterEach(() => {
    delete (Uint8Array as unknown as { fromBase64?: unknown }).fromBase64;
  });

  it('decodes with atob where the platform has no Uint8Array.fromBase64', () => {
    expect([...base64ToBytes('iVBORw0KGgo=')]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  });

  it('uses Uint8Array.fromBase64 where it exists', () => {
    const fromBase64 = vi.fn(() => new Uint8Array([1, 2]));
    (Uint8Array as unknown as { fromBase64?: unknown }).fromBase64 = fromBase64;
    expect([...base64ToBytes('AQI=')]).toEqual([1, 2]);
    expect(fromBase64).toHaveBeenCalledWith('AQI=');
  });
});

describe('SpriteUrls', () => {
  it('makes one PNG blob URL per sheet of a pack and releases them all when the pack changes', async () => {
    const blobs: Blob[] = [];
    const revoked: string[] = [];
    const urls = new SpriteUrls({
      create: (blob) => {
        blobs.push(blob);
        return `blob:${blobs.length}`;
      },
      revoke: (url) => revoked.push(url),
    });
    const first = pack();
    expect(urls.urlFor(first, 'AQI=')).toBe('blob:1');
    expect(urls.urlFor(first, 'AQI=')).toBe('blob:1');
    expect(urls.urlFor(first, 'AwQ=')).toBe('blob:2');
    expect(blobs[0]?.type).toBe('image/png');
    expect([...new Uint8Array(await blobs[0]!.arrayBuffer())]).toEqual([1, 2]);
    expect(urls.urlFor(pack(), 'AQI=')).toBe('blob:3');
    expect(revoked).toEqual(['blob:1', 'blob:2']);
  });
});

import type { LoadedPack } from '../model/loadedPack';

type FromBase64 = (text: string) => Uint8Array;

export function base64ToBytes(text: string): Uint8Array {
  const fromBase64 = (Uint8Array as unknown as { fromBase64?: FromBase64 }).fromBase64;
  if (fromBase64) return fromBase64.call(Uint8Array, text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export interface UrlFactory {
  create(blob: Blob): string;
  revoke(url: string): void;
}

const objectUrls: UrlFactory = {
  create: (blob) => URL.createObjectURL(blob),
  revoke: (url) => URL.revokeObjectURL(url),
};

// Sprite sheets go to the renderer as blob URLs made once per sheet: a data URL of a large
// sheet costs the web view far more memory and blocks the page while it is parsed. The URLs
// of a pack are released when another pack takes its place.
export class SpriteUrls {
  private pack: LoadedPack | null = null;
  private readonly urls = new Map<string, string>();

  constructor(private readonly factory: UrlFactory = objectUrls) {}

  urlFor(pack: LoadedPack, base64: string): string {
    if (pack !== this.pack) {
      this.releaseAll();
      this.pack = pack;
    }
    let url = this.urls.get(base64);
    if (url === undefined) {
      const bytes = base64ToBytes(base64);
      url = this.factory.create(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'image/png' }));
      this.urls.set(base64, url);
    }
    return url;
  }

  releaseAll(): void {
    for (const url of this.urls.values()) this.factory.revoke(url);
    this.urls.clear();
    this.pack = null;
  }
}

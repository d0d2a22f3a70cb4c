import { readFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import { extname, join, normalize } from 'node:path';

const contentTypes: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
};

// The blank page of the origin where a test fills the storage before the player loads.
export const setupPath = '/__setup';

// Serves a built page the way the host does: unknown paths get the entry document.
export function serveDirectory(root: string): Promise<{ url: string; server: Server }> {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url ?? '/', 'http://localhost').pathname;
    if (path === setupPath) {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end('<!doctype html><title>setup</title>');
      return;
    }
    const file = path === '/' ? '/index.html' : normalize(path);
    let body: Buffer;
    let type = contentTypes[extname(file)] ?? 'application/octet-stream';
    try {
      body = await readFile(join(root, file));
    } catch {
      body = await readFile(join(root, 'index.html'));
      type = 'text/html';
    }
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      resolve({ url: `http://127.0.0.1:${port}`, server });
    });
  });
}

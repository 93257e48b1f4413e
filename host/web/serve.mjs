// Serves the files of the page's folder on the loopback address only.
// Usage: node host/web/serve.mjs FOLDER [PORT]   (PORT 0 picks a free one)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Starts the server; resolves to it once it listens. Only files directly in the folder with a
// known type are served.
export function serve(folder, port = 0) {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    const name = path === '/' ? 'index.html' : decodeURIComponent(path.slice(1));
    const type = TYPES[name.slice(name.lastIndexOf('.'))];
    if (request.method !== 'GET' || !type || name.includes('/') || name.includes('\\') || name.startsWith('.')) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(join(folder, name));
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port = '8000'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node host/web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port));
  console.log(`camsim: serving ${folder} at http://127.0.0.1:${server.address().port}/ (Ctrl+C ends)`);
}

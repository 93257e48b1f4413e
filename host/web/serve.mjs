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
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// The file a request path names, or null for one that is not served: only files directly in
// the folder, not hidden, of a known type. Throws URIError for a malformed percent-escape.
function fileName(url) {
  const path = new URL(url, 'http://127.0.0.1').pathname;
  const name = path === '/' ? 'index.html' : decodeURIComponent(path.slice(1));
  const known = Object.hasOwn(TYPES, name.slice(name.lastIndexOf('.')));
  if (!known || /[/\\\0]/.test(name) || name.startsWith('.')) return null;
  return name;
}

// Starts the server; resolves to it once it listens. Each bad request gets its status and the
// server goes on: 405 for a method other than GET or HEAD, 400 for a malformed path, 404 for a
// missing or hidden file.
export function serve(folder, port = 0) {
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let name;
      try {
        name = fileName(request.url);
      } catch {
        response.writeHead(400).end();
        return;
      }
      let body;
      try {
        body = name === null ? null : await readFile(join(folder, name));
      } catch {
        body = null;
      }
      if (body === null) {
        response.writeHead(404).end();
        return;
      }
      const type = TYPES[name.slice(name.lastIndexOf('.'))];
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      if (!response.headersSent) response.writeHead(500);
      response.end();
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

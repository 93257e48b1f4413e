// Serves the files of the page's folder on the loopback address only.
// Usage: node host/web/serve.mjs FOLDER [PORT]   (PORT 0 picks a free one)
import { createServer } from 'node:http';
import { constants } from 'node:fs';
import { open, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// The file a request's target names, or null for one that is not served: only files directly
// in the folder, not hidden, of a known type. The target is a path ("/page.js?M=3"; "//page.js"
// is not a file of the folder) or a whole address. Throws URIError for a malformed
// percent-escape, TypeError for a target that is neither.
function fileName(target) {
  const path = new URL(target.startsWith('/') ? 'http://127.0.0.1' + target : target).pathname;
  const name = path === '/' ? 'index.html' : decodeURIComponent(path.slice(1));
  const known = Object.hasOwn(TYPES, name.slice(name.lastIndexOf('.')));
  if (!known || /[/\\\0]/.test(name) || name.startsWith('.')) return null;
  return name;
}

// What a file that cannot be read is answered with: 404 only when it is not there (a name too
// long for the file system names none); 503 when the server has run out of file handles for the
// moment (it may be asked again), 500 otherwise.
const ABSENT = new Set(['ENOENT', 'ENOTDIR', 'EISDIR', 'ENAMETOOLONG', 'ENOTREGULAR']);
const EXHAUSTED = new Set(['EMFILE', 'ENFILE', 'EAGAIN']);
// The bytes of a regular file. Anything else (a FIFO, a device, a socket) is not served, nor
// opened, so that no request stalls on it.
async function readRegularFile(path) {
  const notRegular = () => Object.assign(new Error(`${path}: not a regular file`), { code: 'ENOTREGULAR' });
  if (!(await stat(path)).isFile()) throw notRegular();
  // Looked at again once open, in case another file took the name in between.
  const handle = await open(path, constants.O_RDONLY | constants.O_NONBLOCK);
  try {
    if (!(await handle.stat()).isFile()) throw notRegular();
    return await handle.readFile();
  } finally {
    await handle.close();
  }
}

function readFailure(error) {
  if (ABSENT.has(error.code)) return 404;
  return EXHAUSTED.has(error.code) ? 503 : 500;
}

// Starts the server; resolves to it once it listens. Each bad request gets its status and the
// server goes on: 405 for a method other than GET or HEAD, 400 for a malformed path, 404 for a
// missing or hidden file, 503 or 500 for one that cannot be read.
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
      if (name === null) {
        response.writeHead(404).end();
        return;
      }
      let body;
      try {
        body = await readRegularFile(join(folder, name));
      } catch (error) {
        const status = readFailure(error);
        response.writeHead(status, status === 503 ? { 'Retry-After': '1' } : {}).end();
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

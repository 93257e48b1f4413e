// The page's server (host/web/serve.mjs) without a browser: a path names a file of the folder only
// as the folder holds it, and a file that is there but cannot be read is never answered as absent.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { createServer as createSocketServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../host/web/serve.mjs';

const SERVE = join(resolve(dirname(fileURLToPath(import.meta.url)), '../..'), 'host/web/serve.mjs');

let folder;

before(() => {
  folder = mkdtempSync(join(tmpdir(), 'camsim-served-'));
  for (const name of ['index.html', 'page.js', 'camsim.wasm']) writeFileSync(join(folder, name), name);
  mkdirSync(join(folder, 'folder.js'));
  symlinkSync('loop.js', join(folder, 'loop.js'));
});

after(() => rmSync(folder, { recursive: true, force: true }));

// One request on a connection of its own: its status and body, or the connection's error code.
function ask(port, path, method = 'GET') {
  return new Promise((resolveAnswer) => {
    const asked = request({ host: '127.0.0.1', port, method, path, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolveAnswer({ status: response.statusCode, body: Buffer.concat(chunks).toString(),
        retryAfter: response.headers['retry-after'] }));
    });
    asked.on('error', (error) => resolveAnswer({ status: error.code }));
    asked.end();
  });
}

describe('the page server: paths, and files that cannot be read', { timeout: 60000 }, () => {
  let server;
  before(async () => {
    server = await serve(folder);
  });
  after(() => server.close());

  test('a path names a file only as the folder holds it', async () => {
    const port = server.address().port;
    const rows = [
      ['/page.js', 200, 'page.js'],
      ['http://127.0.0.1/page.js?M=3', 200, 'page.js'],  // a whole address as the target
      ['//anything', 404],
      ['//page.js', 404],
      ['//', 404],
      ['///index.html', 404],
      ['/folder.js', 404],    // a folder is not a file
      ['/loop.js', 500],      // there, but it cannot be read
      ['*', 400],
    ];
    for (const [path, status, body] of rows) {
      const got = await ask(port, path);
      assert.equal(got.status, status, path);
      if (body !== undefined) assert.equal(got.body, body, `${path}: body`);
    }
  });

  test('only regular files are opened: a FIFO, a device or a socket is 404 at once, and so is a name too long', async (t) => {
    const port = server.address().port;
    assert.equal(spawnSync('mkfifo', [join(folder, 'pipe.js')]).status, 0, 'mkfifo');
    const socket = createSocketServer().listen(join(folder, 'socket.js'));
    await new Promise((resolveListen) => socket.once('listening', resolveListen));
    // A device node of the test's own, where it may make one (as root).
    const device = spawnSync('mknod', [join(folder, 'null.js'), 'c', '1', '3']).status === 0;
    if (!device) t.diagnostic('no device row: mknod needs root');
    try {
      const rows = [['/pipe.js', 404], ['/socket.js', 404], [`/${'a'.repeat(300)}.js`, 404], ['/page.js', 200]];
      if (device) rows.unshift(['/null.js', 404]);
      for (const [path, status] of rows) assert.equal((await ask(port, path)).status, status, path.slice(0, 40));
    } finally {
      socket.close();
    }
  });

  test('without a folder it says how to use it and ends with status 2', () => {
    const run = spawnSync(process.execPath, [SERVE], { encoding: 'utf8', timeout: 10000 });
    assert.equal(run.status, 2);
    assert.match(run.stderr, /^usage: node host\/web\/serve\.mjs FOLDER \[PORT\]\n$/);
  });

  test('out of file handles: many parallel requests for files that are there get 200 or 503, never 404', async () => {
    // The server alone in a process with few file handles; the connections it cannot take are
    // reset, the files it cannot open answered with 503 and a time to ask again.
    const child = spawn('sh', ['-c', 'ulimit -n 64 && exec "$0" "$1" "$2" 0', process.execPath, SERVE, folder],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    try {
      const port = await new Promise((resolvePort, reject) => {
        let out = '';
        child.stdout.on('data', (chunk) => {
          out += chunk;
          const found = /127\.0\.0\.1:(\d+)\//.exec(out);
          if (found) resolvePort(Number(found[1]));
        });
        child.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
      });
      const answers = await Promise.all(Array.from({ length: 200 }, (_, i) => ask(port, i % 2 ? '/page.js' : '/camsim.wasm')));
      const statuses = answers.map((answer) => answer.status).filter((status) => typeof status === 'number');
      assert.deepEqual([...new Set(statuses)].filter((status) => status !== 200 && status !== 503), [],
        'only 200 and 503');
      assert.ok(statuses.includes(503), `the server ran out of file handles (${statuses.length} answers)`);
      assert.ok(answers.filter((answer) => answer.status === 503).every((answer) => answer.retryAfter === '1'),
        '503 says when to ask again');
      assert.equal((await ask(port, '/page.js')).status, 200, 'the server still answers');
    } finally {
      child.kill();
    }
  });
});

// The page's builds in Debian's chromium after one visit: a window always runs the page and the
// program of one build; a new build deployed on a plain static server (python3 -m http.server,
// which sends no Cache-Control, with the files' own old dates) reaches a new tab and a reload at
// once and whole, a half-copied one never; a captive portal's page is never kept; offline, the
// page starts with its address's values. Builds A and B are copies of the built page, marked
// with their build (each script records its mark when it runs, the program carries it in a
// custom section, the manifest in its short name) and stamped again by the build's own stamping
// script.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { browserSession } from './session.mjs';
import { waitForFirstPicture } from './waits.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = process.env.CAMSIM_WEB || join(ROOT, 'build-web');
const DAY_S = 24 * 3600;
const WORKER_SCRIPTS = ['lab_worker.js', 'camsim-lab.js'];
// The panel's plot library, loaded with the panel's first showing.
const PANEL_SCRIPTS = ['uPlot.esm.js'];

// The session serves nothing: each test serves the builds its own way.
const session = browserSession(null);
let work;
const builds = {};

// The build's files as its service worker lists them, and sw.js.
function buildFiles(folder) {
  const listed = /JSON\.parse\('([^']*)'\)/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'));
  return Object.keys(JSON.parse(listed[1]));
}

// A copy of the built page marked as build `mark`, stamped again.
function makeBuild(mark) {
  const folder = join(work, mark);
  mkdirSync(folder);
  const names = buildFiles(WEB);
  for (const name of names) {
    if (name === 'index.html') continue;
    let body = readFileSync(join(WEB, name));
    if (name.endsWith('.js'))
      body = Buffer.concat([body, Buffer.from(`\n;(self.camsimMarks ||= []).push(${JSON.stringify(`${name} ${mark}`)});\n`)]);
    if (name.endsWith('.wasm')) {
      const section = Buffer.concat([Buffer.from([4]), Buffer.from('mark'), Buffer.from(mark)]);
      body = Buffer.concat([body, Buffer.from([0, section.length]), section]);
    }
    if (name.endsWith('.webmanifest')) body = Buffer.from(body.toString().replace('"camsim"', `"camsim ${mark}"`));
    writeFileSync(join(folder, name), body);
  }
  execFileSync('cmake', [`-DSOURCE=${join(ROOT, 'host/web')}`, `-DFOLDER=${folder}`,
    `-DFILES=${[...names, 'sw.js'].join(';')}`, '-P', join(ROOT, 'host/web/stamp_build.cmake')]);
  const version = /<meta name="camsim-build" content="([0-9a-f]+)">/.exec(readFileSync(join(folder, 'index.html'), 'utf8'));
  assert.ok(version, `build ${mark}: index.html carries its version`);
  const hashes = Object.fromEntries(names.map((name) =>
    [name, createHash('sha256').update(readFileSync(join(folder, name))).digest('hex')]));
  return { mark, folder, version: version[1], hashes };
}

// Copies a build's files (all, or those named) into the served folder, dated `age_s` ago.
function deploy(build, site, age_s, only = null) {
  const when = Date.now() / 1000 - age_s;
  for (const name of only || [...Object.keys(build.hashes), 'sw.js']) {
    copyFileSync(join(build.folder, name), join(site, name));
    utimesSync(join(site, name), when, when);
  }
}

// python3 -m http.server on the loopback address, on a free port; resolves to { url, child }.
function pythonServer(folder) {
  return new Promise((resolvePromise, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const port = /port (\d+)/.exec(out);
      if (port) resolvePromise({ url: `http://127.0.0.1:${port[1]}/`, child });
    });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`python3 -m http.server ended (${code})`)));
  });
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'camsim-builds-'));
  await session.ready();
  if (!session.browser) return;
  builds.A = makeBuild('A');
  builds.B = makeBuild('B');
});

after(() => {
  if (work) rmSync(work, { recursive: true, force: true });
});

// Waits until the service worker has kept the files and taken over.
async function keptByServiceWorker(page) {
  const ready = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(({ active }) => new Promise((resolveState) => {
      const check = () => active.state === 'activated' && resolveState(true);
      active.addEventListener('statechange', check);
      check();
    })),
    new Promise((resolveWait) => setTimeout(() => resolveWait(false), 15000))]));
  assert.ok(ready, 'the service worker has kept the files and taken over');
}

// Asserts that the window runs build `build` whole: its page's version, the marks of the scripts
// that ran, and every file of the build as the window gets it.
async function assertRuns(page, build, what) {
  const got = await page.evaluate(async (names) => {
    const digest = async (name) => {
      const bytes = await (await fetch(name)).arrayBuffer();
      return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
        (byte) => byte.toString(16).padStart(2, '0')).join('');
    };
    const files = {};
    for (const name of names) files[name] = await digest(name);
    return { version: document.querySelector('meta[name="camsim-build"]').content,
      marks: [...(self.camsimMarks || [])].sort(), files };
  }, Object.keys(build.hashes));
  assert.equal(got.version, build.version, `${what}: the page of build ${build.mark}`);
  // The exact-motion worker's scripts run in the worker, not the window, and the panel's only once
  // it is shown; their files are checked below with the others.
  const scripts = Object.keys(build.hashes)
    .filter((name) => name.endsWith('.js') && !WORKER_SCRIPTS.includes(name) && !PANEL_SCRIPTS.includes(name)).sort();
  assert.deepEqual(got.marks, scripts.map((name) => `${name} ${build.mark}`), `${what}: the scripts that ran`);
  for (const [name, hash] of Object.entries(build.hashes))
    assert.equal(got.files[name], hash, `${what}: ${name} of build ${build.mark}`);
}

describe('the builds of the page', () => {
  let python;
  let portal;

  after(() => {
    if (python) python.child.kill();
    if (portal) portal.close();
  });

  test('a new build on python3 -m http.server: new tabs and reloads get it whole, old tabs keep theirs', async (t) => {
    if (session.skipping(t)) return;
    const site = join(work, 'site');
    mkdirSync(site);
    deploy(builds.A, site, 30 * DAY_S);
    python = await pythonServer(site);
    await session.newContext();
    const first = await session.show(python.url);
    await keptByServiceWorker(first);
    await first.reload();
    await waitForFirstPicture(first);
    await assertRuns(first, builds.A, 'the first tab');

    // B's files keep dates older than A's, as a copy that keeps the files' own dates may give:
    // a revalidation by date keeps A. Half copied first: B's page, service worker and program,
    // and A's page.js still.
    const partly = Object.keys(builds.B.hashes).filter((name) => name !== 'page.js');
    deploy(builds.B, site, 40 * DAY_S, [...partly, 'sw.js']);
    const during = await session.show(python.url);
    await assertRuns(during, builds.A, 'a tab opened while B is half copied');
    await during.close();

    deploy(builds.B, site, 40 * DAY_S, ['page.js']);
    const second = await session.show(python.url + '?M=3');
    await assertRuns(second, builds.B, 'a new tab');
    await second.reload();
    await waitForFirstPicture(second);
    await assertRuns(second, builds.B, 'the new tab reloaded');
    await assertRuns(first, builds.A, 'the first tab, still open');
    await first.reload();
    await waitForFirstPicture(first);
    await assertRuns(first, builds.B, 'the first tab reloaded');
  });

  test('a portal\'s page answered online is never kept: offline the program starts, with the address\'s values', async (t) => {
    if (session.skipping(t)) return;
    const login = '<!DOCTYPE html><title>Wi-Fi login</title><p>Log in to use the network.';
    // 'up', 'portal' (every answer the login page) or 'down' (every connection dropped; the
    // browser's offline mode alone does not cut the service worker's own requests).
    let mode = 'up';
    portal = createServer((request, response) => {
      const path = new URL(request.url, 'http://127.0.0.1').pathname;
      const name = path === '/' ? 'index.html' : path.slice(1);
      if (mode === 'down') {
        request.socket.destroy();
        return;
      }
      if (mode === 'portal') {
        response.writeHead(200, { 'Content-Type': 'text/html' }).end(login);
        return;
      }
      try {
        const type = name.endsWith('.html') ? 'text/html' : name.endsWith('.js') ? 'text/javascript'
          : name.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
        response.writeHead(200, { 'Content-Type': type }).end(readFileSync(join(builds.A.folder, name)));
      } catch {
        response.writeHead(404).end();
      }
    });
    await new Promise((resolveListen) => portal.listen(0, '127.0.0.1', resolveListen));
    const here = `http://127.0.0.1:${portal.address().port}/`;
    await session.newContext();
    const page = await session.show(here);
    await keptByServiceWorker(page);
    mode = 'down';
    await assertRuns(page, builds.A, 'the first visit\'s window, offline');

    // What the service worker of the builds before kept, a portal's page among it, is forgotten
    // at the next visit.
    mode = 'up';
    await page.evaluate(() => caches.open('camsim-page').then((cache) => cache.put('./', new Response('login'))));

    mode = 'portal';
    await page.reload();
    await waitForFirstPicture(page);
    await assertRuns(page, builds.A, 'online behind the portal');
    const forgotten = await page.evaluate(async () => {
      for (let wait = 0; wait < 50 && await caches.has('camsim-page'); ++wait) await new Promise((r) => setTimeout(r, 100));
      return !(await caches.has('camsim-page'));
    });
    assert.ok(forgotten, 'the cache of the service worker before is forgotten');

    mode = 'down';
    await session.context.setOffline(true);
    await page.goto(here + '?M=3&N=1.5');
    await waitForFirstPicture(page);
    await assertRuns(page, builds.A, 'offline');
    const values = new URLSearchParams(await page.evaluate(() => camsim.currentSettings()));
    assert.deepEqual([values.get('M'), values.get('N'), values.get('dfi')], ['3', '1.5', '30'], 'the address\'s start values');
  });
});

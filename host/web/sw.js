// Keeps the page's files so that after one visit the page opens and runs without a network, and
// keeps the files of one build together: a page is always run with the program and the scripts
// of its own build, never with those of another.
//
// The build writes its version and the SHA-256 of each of its files into this script (and the
// version into index.html, so that the page changes with every build). Each build's files are
// kept in a cache of their own, filled only when every file the server gives is the one the
// build made: a half-copied deployment, a captive portal's login page or a stale copy from the
// browser's HTTP cache is never kept. Every window is served from the build that gave it its
// page, also after a newer build has taken over. Names are relative to this script, so the folder
// works from any path of any static server.
'use strict';

const BUILD = '@CAMSIM_BUILD@';
const FILES = JSON.parse('@CAMSIM_FILES@');  // name → SHA-256 in hex
const PAGE = 'index.html';
const SCOPE = self.registration.scope;
const PREFIX = `camsim ${SCOPE} `;
const BUILD_CACHE = PREFIX + BUILD;
// The build in use (the last one kept whole) and which build each window's page came from, kept
// where the script of every build finds them.
const WINDOWS_CACHE = `camsim-windows ${SCOPE}`;
const CURRENT_KEY = SCOPE + '.camsim/current';
const windowKey = (id) => SCOPE + '.camsim/window/' + id;
// A window not among the living ones for this long is forgotten (a page between its answer and
// its start is not yet among them).
const WINDOW_GRACE_MS = 60000;
// How long a page waits for a newer build the server gives to be kept before the kept one is used.
const UPDATE_WAIT_MS = 15000;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The build's file from the server, asked again past the browser's HTTP cache when what came
// back is not the build's (a copy kept by date, which an older date on the server does not
// replace); null when the server does not give it.
async function fetchBuildFile(name) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(new Request(new URL(name, SCOPE), { cache }));
    if (response.status !== 200 || response.redirected) continue;
    const body = await response.arrayBuffer();
    if (await sha256(body) === FILES[name])
      return new Response(body, { status: 200, statusText: 'OK', headers: response.headers });
  }
  return null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(FILES);
    const answers = await Promise.all(names.map(fetchBuildFile));
    const missing = names.filter((name, i) => answers[i] === null);
    if (missing.length > 0) throw new Error(`build ${BUILD}: the server does not give ${missing.join(', ')}`);
    const cache = await caches.open(BUILD_CACHE);
    await Promise.all(names.map((name, i) => cache.put(new URL(name, SCOPE).href, answers[i])));
    // Whole now: new pages are given this build at once. The script itself takes over only when
    // no window uses the one before (which serves by the same rules), so that no window is ever
    // between two scripts while its page loads.
    await (await caches.open(WINDOWS_CACHE)).put(CURRENT_KEY, new Response(BUILD));
  })());
});

async function currentBuild() {
  const kept = await (await caches.open(WINDOWS_CACHE)).match(CURRENT_KEY);
  return kept ? kept.text() : BUILD;
}

// Forgets the windows that are gone and the builds that no window and no current use needs.
async function forgetUnused() {
  const windows = await caches.open(WINDOWS_CACHE);
  const living = new Set((await self.clients.matchAll({ type: 'window', includeUncontrolled: true })).map((c) => c.id));
  const needed = new Set([await currentBuild()]);
  for (const request of await windows.keys()) {
    if (!request.url.startsWith(windowKey(''))) continue;
    const [build, since] = (await (await windows.match(request)).text()).split(' ');
    const id = request.url.slice(windowKey('').length);
    if (living.has(id) || Date.now() - Number(since) < WINDOW_GRACE_MS) needed.add(build);
    else await windows.delete(request);
  }
  for (const name of await caches.keys())
    if ((name.startsWith(PREFIX) && !needed.has(name.slice(PREFIX.length))) || name === 'camsim-page')
      await caches.delete(name);
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();
    await forgetUnused();
  })());
});

// Resolves once a newer script that the server gives has kept its build, or has failed, or the
// wait is over.
async function awaitNewerBuild() {
  const registration = self.registration;
  // Past the HTTP cache: a script kept by its date would hide a newer one with an older date.
  await fetch(new Request(new URL('sw.js', SCOPE), { cache: 'reload' }));
  await registration.update();
  const worker = registration.installing || registration.waiting;
  if (!worker) return;
  await new Promise((resolve) => {
    const settled = () => worker.state !== 'installing';
    const timer = setTimeout(resolve, UPDATE_WAIT_MS);
    const check = () => {
      if (!settled()) return;
      clearTimeout(timer);
      resolve();
    };
    worker.addEventListener('statechange', check);
    check();
  });
}

// The page of the build in use. The server is asked for the page each time, past the HTTP cache
// (by date a copy of a newer build may look older); when it gives another page, a newer build may
// have been deployed: it is kept whole first, and its page given, or else the kept one.
async function openPage(event) {
  let build = await currentBuild();
  let kept = await (await caches.open(PREFIX + build)).match(new URL(PAGE, SCOPE).href);
  try {
    const answer = await fetch(new Request(new URL(PAGE, SCOPE), { cache: 'reload' }));
    const page = await sha256(await answer.arrayBuffer());
    if (!kept || page !== await sha256(await kept.clone().arrayBuffer())) {
      await awaitNewerBuild();
      build = await currentBuild();
      kept = await (await caches.open(PREFIX + build)).match(new URL(PAGE, SCOPE).href);
    }
  } catch {
    // no network, or no newer build: the kept page
  }
  if (!kept) return fetch(event.request);
  const id = event.resultingClientId;
  if (id) await (await caches.open(WINDOWS_CACHE)).put(windowKey(id), new Response(`${build} ${Date.now()}`));
  return kept;
}

// A file of the build that gave the window its page; a window that got its page from the server
// itself (the first visit) gets the server's files, or the build in use's without a network.
async function openFile(event, name) {
  const windows = await caches.open(WINDOWS_CACHE);
  const entry = event.clientId ? await windows.match(windowKey(event.clientId)) : null;
  const url = new URL(name, SCOPE).href;
  if (entry) {
    const kept = await (await caches.open(PREFIX + (await entry.text()).split(' ')[0])).match(url);
    if (kept) return kept;
  }
  try {
    return await fetch(event.request);
  } catch (error) {
    const kept = await (await caches.open(PREFIX + await currentBuild())).match(url);
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  // The address's start values name no other file.
  const name = new URL(request.url).pathname.slice(new URL(SCOPE).pathname.length) || PAGE;
  if (request.mode === 'navigate' && name === PAGE) {
    const answer = openPage(event);
    event.respondWith(answer);
    event.waitUntil(answer.then(forgetUnused, () => {}));
  } else if (Object.hasOwn(FILES, name)) {
    event.respondWith(openFile(event, name));
  }
});

// Keeps the page's few files so that after one visit the page opens and runs without a network.
// Each file is asked of the network first, so that a new build is seen at once, and kept; when
// the network fails, the kept copy is given. The files are named relative to this script, so the
// folder works from any path of any static server.
'use strict';

const CACHE = 'camsim-page';
const FILES = ['./', 'index.html', 'page.js', 'clock.js', 'keys.js', 'layout.js', 'lifecycle.js', 'link.js',
  'program.js', 'reader.js', 'testapi.js', 'touch.js', 'camsim.js', 'camsim.wasm', 'manifest.webmanifest', 'icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The address's start values name no other file: one copy is kept without them.
    const kept = new URL(request.url);
    kept.search = '';
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(kept.href, response.clone());
      return response;
    } catch (error) {
      const copy = await cache.match(kept.href);
      if (copy) return copy;
      throw error;
    }
  })());
});

// Keeps the game on the device so it starts without a connection. Every file of one build
// lives in a cache named after that build; the build writes its id and its file list in
// below (scripts/web/finish_dist.py), so a new build is a new service worker: it fills its own
// cache, takes over, and removes the caches of the builds before it.
'use strict';

const BUILD = '@CC_BUILD_ID@';
const FILES = ['./' /* @CC_FILES@ */];
const CACHE_PREFIX = 'cretaclash-';
const CACHE = CACHE_PREFIX + BUILD;
// A worker copied without its build stamp keeps nothing: it could never tell builds apart.
const STAMPED = !BUILD.startsWith('@');

self.addEventListener('install', (event) => {
  if (!STAMPED) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past any HTTP cache: a stale game.js beside a fresh game.wasm would not start.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (!STAMPED || request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's query (?args=...) is for the game, not part of the file's name.
    const hit = await cache.match(request, { ignoreSearch: true }) ||
        (request.mode === 'navigate' ? await cache.match('./') : undefined);
    if (hit) return hit;
    return fetch(request);
  })());
});

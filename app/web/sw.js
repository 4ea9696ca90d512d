// The page's offline copy. Each build of the page has a cache of its own that holds every
// file of that build; the page (index.html) is answered from it, so a start needs no
// network, and no start ever mixes the files of two builds. scripts/build-web writes the
// build's name and its files in place of the two values below (app/web/pack.mjs).
//
// A new build: the browser finds that this script changed, installs the new worker,
// which fills the new build's cache completely (or not at all) and waits. The next start
// of the page activates it before the game loads (index.html), the old caches go, and
// the page reloads from the new one. A running game is never switched under its feet.
'use strict';

const build = '@BUILD@';
const files = '@FILES@';
const cacheName = `tube-runner-${build}`;
// Fetched from the network first (a server changes it without a new build), the copy
// in the cache when there is no network.
const fresh = new Set('@FRESH@');

const here = (name) => new URL(name, self.registration.scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // The content-hashed files are immutable and come from the browser's HTTP cache when
    // the page has just loaded them; the page itself and the files without a hash are
    // asked for again, so that they are this build's.
    const requests = files.map((name) => new Request(here(name), { cache: /\.[0-9a-f]{10}\./.test(name) ? 'default' : 'no-cache' }));
    const responses = await Promise.all(requests.map(async (request) => {
      const response = await fetch(request);
      if (!response.ok) throw new Error(`${request.url}: HTTP ${response.status}`);
      return response;
    }));
    // A server that already has a newer page than this worker: this build is gone, and
    // the newer worker that comes with that page installs instead.
    const page = await responses[files.indexOf('index.html')].clone().text();
    if (!page.includes(`content="${build}"`)) throw new Error(`the server's page is not of build ${build}`);
    await Promise.all(requests.map((request, i) => cache.put(request, responses[i])));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tube-runner-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page asks a waiting worker to take over when it starts (index.html).
self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !url.href.startsWith(self.registration.scope)) return;
  const name = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    if (request.mode === 'navigate') return (await cache.match(here('index.html'))) || fetch(request);
    if (fresh.has(name)) {
      try {
        const response = await fetch(request);
        if (response.ok) await cache.put(here(name), response.clone());
        return response;
      } catch (error) {
        const kept = await cache.match(here(name));
        if (kept) return kept;
        throw error;
      }
    }
    return (await cache.match(request, { ignoreSearch: true })) || fetch(request);
  })());
});

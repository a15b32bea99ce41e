// The service worker of the self-hosted ("Web") build: it keeps the page and every file the
// page loads, so the game plays offline after the first visit. The files' names carry a hash of
// their content, so a kept file is never stale and is answered from the cache at once. The page
// itself is asked of the network first (a new build is taken at the next load, and its own
// worker then keeps its files and drops the old ones); without an answer in time, or offline,
// the kept page answers. The build writes the list and the version in.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
// One cache per place the game is served from and per build: two copies of the game on one
// site keep their own files.
const PREFIX = 'zerindel ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;
const PAGE = @PAGE@;
// A page that does not come in this time is answered from the cache: a phone on a weak signal
// still starts the game.
const PAGE_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
  // The page and the files were just loaded: the browser's own cache has them (the hashed files
  // for a year, the page as just fetched), so keeping them costs no second download.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll([PAGE, ...FILES].map((f) => new Request(f, { cache: 'force-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function fromNetworkInTime(request) {
  return new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error('no answer in time')), PAGE_WAIT_MS);
    fetch(request).then((r) => { clearTimeout(timer); done(r); }, (e) => { clearTimeout(timer); fail(e); });
  });
}

// The kept files are looked up without opening the cache, which would make it again after a
// newer worker has dropped it.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fromNetworkInTime(request).catch((e) =>
      caches.match(request, { cacheName: CACHE, ignoreSearch: true })
        .then((kept) => kept || caches.match(PAGE, { cacheName: CACHE }))
        .then((kept) => kept || Promise.reject(e))));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE }).then((kept) => {
    if (kept) return kept;
    return fetch(request).then((r) => {
      // A sound's WAV file, fetched where Opus does not play, is kept as well.
      if (r.ok && /\.[0-9a-f]{10}\.wav$/.test(new URL(request.url).pathname)) {
        const copy = r.clone();
        caches.has(CACHE).then((has) => has && caches.open(CACHE).then((cache) => cache.put(request, copy)));
      }
      return r;
    });
  }));
});

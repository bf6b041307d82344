// The page's files kept for use offline. The build writes the cache's name (a hash over every file
// it lists) and the list itself; a new build thus brings a new cache. A worker answers only from
// its own cache, and a new worker takes over only once no tab of the old one is open (it neither
// skips waiting nor claims open tabs after an update), so a page is always served whole from one
// build. Taking over, it deletes every other cache of the page.
const CACHE = '@CACHE@';
const FILES = [@FILES@];

// Every file from the server, past the browser's HTTP cache: a server may let the browser keep the
// files of the build before for a while, and those must not fill the new build's cache.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const older = (await caches.keys()).filter((name) => name !== CACHE && name.startsWith('korvalin-'));
    await Promise.all(older.map((name) => caches.delete(name)));
    // The first visit's tab is taken at once, so it works offline without a reload; after an update
    // an open tab may have loaded part of its files from the old build.
    if (older.length === 0) {
      await self.clients.claim();
    }
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(event.request, { ignoreSearch: event.request.mode === 'navigate' });
    return kept ?? fetch(event.request);
  })());
});

// The page's files kept for use offline. The build writes the cache's name (a hash over every file
// it lists) and the list itself, each file with the digest of its copy in the build; a new build
// thus brings a new cache. A worker answers only from its own cache, and a new worker takes over
// only once no tab of the old one is open (it neither skips waiting nor claims open tabs after an
// update), so a page is always served whole from one build. Taking over, it deletes every other
// cache of the page.
const CACHE = '@CACHE@';
const FILES = [@FILES@];
// The page is listed as "./", the name a visit loads it by, and kept under both of its names.
const PAGE = './';
const PAGE_AGAIN = 'index.html';

// A file for the cache, with the digest the build gave it. First the copy in the browser's HTTP
// cache, whether fresh or not: on the first visit the one the page has just loaded, which is thus
// not downloaded a second time. Only the build's own copy passes the integrity check: a copy of
// the build before (a server may let the browser keep its files for a while) fails it, and the
// file comes from the server, past the HTTP cache.
async function Fetch(file, integrity) {
  try {
    return await fetch(file, { cache: 'force-cache', integrity });
  } catch {
    return fetch(file, { cache: 'reload', integrity });
  }
}

async function Keep(cache, [file, integrity]) {
  const response = await Fetch(file, integrity);
  if (!response.ok) {
    throw new Error(`${file}: ${response.status}`);
  }
  if (file === PAGE) {
    await cache.put(PAGE_AGAIN, response.clone());
  }
  await cache.put(file, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((entry) => Keep(cache, entry)))));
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

// The served page keeps its files for use offline (service_worker.js). Only the folder's
// index.html loads this; korvalin.html, opened from disk, has no worker. Each visit asks the server
// for a new build, which then takes over at a visit when no tab of this one is open; the first
// visit's registration has just fetched the worker, and a worker being installed is checked again
// at the next visit, so neither asks a second time.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').then((registration) => registration.installing ?? registration.update())
    .catch((error) => {
      console.warn('Korvalin: no new version found:', String(error));
    });
}

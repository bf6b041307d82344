// The served page keeps its files for use offline (service_worker.js). Only the folder's
// index.html loads this; korvalin.html, opened from disk, has no worker. Each visit asks the server
// for a new build, which then takes over at a visit when no tab of this one is open.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').then((registration) => registration.update()).catch((error) => {
    console.warn('Korvalin: no new version found:', String(error));
  });
}

// Keeps the site for playing offline and starts it without waiting for the
// network: every file of the site is served from the copy kept for this build
// at once; a file not kept yet comes from the network and is kept. The browser
// looks for a new service worker in the background; a new build brings a new
// one (its id differs), which keeps the new files before it takes over, so the
// new version is used from the next start and the old copy is removed.
const BUILD = '@NUMBRINA_BUILD@';
// Caches belong to the whole host: the site's folder tells copies apart
// (/kelas5/ and /kelas6/ on one server keep their own).
const SCOPE = new URL(self.registration.scope).pathname;
const PREFIX = 'numbrina:' + SCOPE + ':';
const CACHE = PREFIX + BUILD;
const SITE = ['./', 'index.html', 'loader.js', 'record.js', 'screen.js', 'screen.css', 'numbrina.js',
              'numbrina.wasm', 'numbrina.data',
              'manifest.webmanifest', 'icon.svg',
              'kelas.js', 'kelas.html', 'kelas-laporan.js', 'kelas-laporan.wasm'];
// Only these files are the site's own: anything else of the host (a class
// folder's record files, read by the teacher's page) always comes from the
// network, never from a copy that the devices' newer files have outdated.
const OWN = new Set(SITE.map((url) => new URL(url, self.registration.scope).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(SITE.map((url) => new Request(url, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    // The copies of older builds, and the one cache of the first offline copies.
    .then((names) => Promise.all(names.filter((name) => (name.startsWith(PREFIX) && name !== CACHE) || name === 'numbrina')
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !OWN.has(url.pathname)) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((kept) => {
      if (kept) return kept;
      return fetch(request).then((response) => {
        if (response.ok) cache.put(request, response.clone());
        return response;
      }).catch((error) => request.mode === 'navigate'
        ? cache.match('index.html').then((page) => page || Promise.reject(error))
        : Promise.reject(error));
    })));
});

// Keeps the site for playing offline: every request goes to the network first
// (so a new build is used as soon as it is online) and falls back to the copy
// kept from the last visit.
const CACHE = 'numbrina';
const SITE = ['./', 'index.html', 'record.js', 'screen.js', 'screen.css', 'numbrina.js', 'numbrina.wasm',
              'numbrina.data',
              'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })
    .then((kept) => kept || caches.match('index.html'))));
});

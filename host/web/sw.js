// The page's service worker: one build's files in one cache, named with the
// build's version, so a page offline starts as it did online. A new build
// is a new worker with a new cache; it takes over when the one page open,
// having all of its files, says so, and drops the caches of older builds of
// this folder.
const version = '@version@';
const files = [@files@];
const prefix = 'brumelt ' + registration.scope + ' ';
const cacheName = prefix + version;

self.addEventListener('install', event => {
  // asked again of the server, which answers from the browser's cache when a file has not changed
  event.waitUntil(caches.open(cacheName).then(cache => cache.addAll(files.map(f => new Request(f, { cache: 'no-cache' })))));
});

// Not while another page of the folder is open: it may still be loading the old build's files.
self.addEventListener('message', event => {
  if (event.data === 'take over')
    event.waitUntil(clients.matchAll({ type: 'window', includeUncontrolled: true })
      .then(pages => pages.length === 1 ? self.skipWaiting() : undefined));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(n => n.startsWith(prefix) && n !== cacheName).map(n => caches.delete(n)))));
});

// The address's words do not make another file: the cache answers without them.
self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET' || !event.request.url.startsWith(registration.scope)) return;
  event.respondWith(caches.open(cacheName)
    .then(cache => cache.match(event.request, { ignoreSearch: true }))
    .then(kept => kept || fetch(event.request)));
});

// The service worker. It keeps one build's files in a cache named after that build, filled in
// one go when it installs, and answers from that cache only: after one visit the game starts
// with no network, and a page of one build never gets a file of another. A new build's worker
// fills its own cache beside the old one and takes over, deleting the old cache, once no page
// of the old build is open. The build step fills in the two lists below.
const BUILD = '@GLEANER_BUILD@';
const FILES = [@GLEANER_FILES@];
const CACHE = 'gleaner-' + BUILD;

self.addEventListener('install', event => {
  // 'reload' skips the browser's HTTP cache, which may still hold files of the build before.
  event.waitUntil(caches.open(CACHE).then(cache =>
    cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('gleaner-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page's own address ("/", "/game/") is its index.html.
  const key = request.mode === 'navigate' && url.pathname.endsWith('/') ? new URL('index.html', url) : request;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(key))
    .then(hit => hit || fetch(request)));
});

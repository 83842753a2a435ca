// Keeps the window working offline: every file of the page is cached when the worker is
// installed and answered from the cache. The cache is named after the page's files at build
// time, so a new build is a new worker that takes the whole new page at once, and the old cache
// goes when it takes over.
const cacheName = '@CACHE_NAME@';
const files = [
    './', 'index.html', 'style.css', 'main.js', 'core.js', 'form.json', 'fpstatus.wasm',
    'manifest.webmanifest', 'icons/fpstatus.svg', 'icons/fpstatus-48.png',
    'icons/fpstatus-128.png', 'icons/fpstatus-256.png',
];
const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));

worker.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files))
        .then(() => worker.skipWaiting()));
});

worker.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n !== cacheName).map((n) => caches.delete(n))))
        .then(() => worker.clients.claim()));
});

worker.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
    event.respondWith(caches.open(cacheName).then(async (cache) =>
        (await cache.match(request, { ignoreSearch: true })) ?? fetch(request)));
});

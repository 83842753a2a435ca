// Keeps the window working offline: every file of the page is cached when the worker is
// installed, answered from the cache first, and refreshed from the network when there is one.
const cacheName = 'fpstatus-site-1';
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
    event.respondWith(caches.open(cacheName).then(async (cache) => {
        const cached = await cache.match(request, { ignoreSearch: true });
        const fresh = fetch(request).then((response) => {
            if (response.ok) cache.put(request, response.clone());
            return response;
        });
        if (cached) {
            event.waitUntil(fresh.catch(() => undefined));
            return cached;
        }
        return fresh;
    }));
});

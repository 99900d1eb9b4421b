// The offline copy of the game. Every file of this build is cached at install; the cache's name carries
// the build's version, so a new build installs beside the old one and removes it once it takes over.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "quillabee-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("quillabee-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's own files come from the cache (the address's options do not matter); anything else from
  // the network.
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((cached) => cached || fetch(request)));
});

// The offline copy of the game. Every file of this build is cached at install; the cache's name carries
// the build's version, so a new build installs beside the old one and removes it once it takes over.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "quillabee-" + VERSION;
// Of the program's two forms only the one this browser runs is kept (page.js chooses the same way).
const SIMD_PROBE = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11];
const SIMD = typeof WebAssembly === "object" && WebAssembly.validate(new Uint8Array(SIMD_PROBE));
const UNUSED = SIMD ? ["quillabee.js", "quillabee.wasm"] : ["quillabee.simd.js", "quillabee.simd.wasm"];

self.addEventListener("install", (event) => {
  const files = FILES.filter((f) => !UNUSED.includes(f));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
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

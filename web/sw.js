// Parkline's service worker: the game offline, one build at a time.
//
// web/pack.mjs stamps BUILD in: the build's id and every file of it with its SHA-256. Installing
// puts all of them into the cache "parkline-<id>", each checked against its hash (a file of
// another build, from a host caught in the middle of a deploy, fails the install instead of
// going into this build's cache); activating deletes every other build's cache in one step.
// Files are named after their content (parkline.<hash>.wasm), so a page of one build can only
// ask for that build's files: the two never mix.
//
// Serving: the page comes from the network when it answers, so the visit after a deploy runs
// the new build whole; offline, or when the network hangs, the cached page of this build runs
// from this build's files. Every other file is served from the cache, or fetched when it is
// not there (a newer page's files before its own worker has installed).
const BUILD = /*BUILD*/null;
const CACHE = "parkline-" + BUILD.id;
const PAGE = new URL("./", self.registration.scope).href;
const PAGE_WAIT_MS = 4000;  // then a network that has not answered counts as offline

async function hex(bytes) {
  const digest = await crypto.subtle.digest("SHA-256", bytes);
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// The file as this build made it: first as the browser's HTTP cache may have it (a content-named
// file never changes), then once more from the host itself.
async function fetchChecked(file) {
  for (const cache of ["default", "reload"]) {
    const response = await fetch(file.url, { cache, credentials: "same-origin" });
    if (response.ok && (await hex(await response.clone().arrayBuffer())) === file.sha256) return response;
  }
  throw new Error(`${file.url} is not the file of build ${BUILD.id}`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      for (const file of BUILD.files) {
        const key = new URL(file.url, self.registration.scope).href;
        if (!(await cache.match(key))) await cache.put(key, await fetchChecked(file));
      }
    } catch (e) {
      await caches.delete(CACHE);  // half a build is no build
      throw e;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("parkline-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function page(request) {
  const cached = await (await caches.open(CACHE)).match(PAGE);
  const network = fetch(request);
  if (!cached) return network;
  let timer;
  const late = new Promise((ok) => (timer = setTimeout(() => ok(cached), PAGE_WAIT_MS)));
  try {
    const response = await Promise.race([network, late]);
    return response.ok ? response : cached;
  } catch (e) {
    return cached;
  } finally {
    clearTimeout(timer);
  }
}

async function file(request) {
  const hit = await (await caches.open(CACHE)).match(request);
  return hit || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === "navigate" ? page(request) : file(request));
});


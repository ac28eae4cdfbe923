// Lets the game start and play offline. The page keeps every file of the site in the "moonfable"
// cache as it arrives (content.js), so this worker never downloads anything itself: it answers from
// that cache, and from the network what the cache does not hold. The page itself is asked of the
// network first, so a new build shows as soon as it is out, and from the cache when the network
// cannot answer in time.
"use strict";
const cacheName = "moonfable";
const pageTimeoutMs = 4000;  // a slow link: the cached page after this long rather than a blank screen

self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

async function cachedPage() {
  const cache = await caches.open(cacheName);
  return cache.match("index.html");
}

async function page(request) {
  const fromNetwork = fetch(request);
  const timeout = new Promise(resolve => setTimeout(resolve, pageTimeoutMs, null));
  try {
    const answer = await Promise.race([fromNetwork, timeout]);
    if (answer && answer.ok) return answer;
  } catch (error) {
    // offline: the cached page below
  }
  const cached = await cachedPage();
  return cached || fromNetwork;
}

self.addEventListener("fetch", event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(page(request));
    return;
  }
  event.respondWith(caches.open(cacheName)
    .then(cache => cache.match(request, { ignoreSearch: true }))
    .then(hit => hit || fetch(request)));
});

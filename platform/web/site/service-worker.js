// Keeps the whole site in the browser's cache so the game plays offline once loaded. offline.json
// lists every file with a digest of its bytes: a new build's list replaces exactly what changed.
"use strict";
const cacheName = "moonfable";
const listName = "offline.json";

async function refresh() {
  const answer = await fetch(listName, { cache: "no-store" });
  if (!answer.ok) return;
  const list = await answer.json();
  const cache = await caches.open(cacheName);
  const known = await cache.match(listName);
  const old = known ? await known.json() : {};
  for (const [file, digest] of Object.entries(list)) {
    if (old[file] !== digest || !(await cache.match(file))) await cache.add(new Request(file, { cache: "no-store" }));
  }
  await cache.put(listName, new Response(JSON.stringify(list), { headers: { "Content-Type": "application/json" } }));
  await cache.put("./", (await cache.match("index.html")) || (await fetch("index.html")));
}

self.addEventListener("install", event => {
  event.waitUntil(refresh().then(() => self.skipWaiting()));
});
self.addEventListener("activate", event => {
  event.waitUntil(self.clients.claim());
});
// Cached files first (they are checked against the list at each start), then the network.
self.addEventListener("fetch", event => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const file = url.pathname.endsWith("/") ? "./" : url.pathname.split("/").pop();
  event.respondWith(
    caches.open(cacheName).then(cache => cache.match(file, { ignoreSearch: true })).then(hit => hit || fetch(event.request)));
  if (file === "./" || file === "index.html") event.waitUntil(refresh().catch(() => {}));
});

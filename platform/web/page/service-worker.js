// The page's service worker, beside it on a server: the page, its
// manifest and its icon are kept, so that the page opens again with the
// network gone and the browser can install it as an app. The network comes
// first while there is one, so that a new build is taken as it is served;
// what it fetches is kept for the next time there is none.
"use strict";
var kCache = "tabledrill";
var kFiles = ["@PAGE@", "manifest.webmanifest", "tabledrill.svg"];

self.addEventListener("install", function (e) {
  e.waitUntil(caches.open(kCache).then(function (cache) { return cache.addAll(kFiles); })
      .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (e) {
  e.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", function (e) {
  var request = e.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  e.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var kept = response.clone();
      caches.open(kCache).then(function (cache) { return cache.put(request, kept); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});

// Keeps the site, so that Vandrel opens with no network after the first
// visit. Every request goes to the network first, so an update shows at once
// where there is one; the kept copy answers when the network does not.
'use strict';

const keep = 'vandrel-@VANDREL_SITE_VERSION@';
const siteFiles = [
  './',
@VANDREL_SITE_FILES@];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(keep).then(cache => cache.addAll(siteFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('vandrel-') && name !== keep)
      .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith(fetch(event.request)
    .then(response => {
      if (response.ok && new URL(event.request.url).origin === self.location.origin) {
        const copy = response.clone();
        caches.open(keep).then(cache => cache.put(event.request, copy));
      }
      return response;
    })
    .catch(() => caches.open(keep)
      .then(cache => cache.match(event.request, { ignoreSearch: true }))
      .then(kept => kept || Response.error())));
});

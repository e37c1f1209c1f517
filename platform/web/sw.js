// The service worker of Nadir Blaze's page: it keeps every file of the build
// in the browser's cache, so that a second visit loads nothing from the
// network and the game plays offline. The build writes the list of files
// and a version named after their contents; a new build is a new version,
// which is fetched whole before it replaces the old.
'use strict';

const Version = '@NADIR_WEB_VERSION@';
const Files = [@NADIR_WEB_FILES@];
const Prefix = 'nadir-blaze-';
const Cache = `${Prefix}${Version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // On the first visit the page has just fetched every file: they come
    // from the browser's own cache. A new version asks the server again.
    const first = !(await caches.keys()).some((name) => name.startsWith(Prefix));
    const cache = await caches.open(Cache);
    await Promise.all(['./', ...Files].map(async (file) => {
      const response = await fetch(file, { cache: first ? 'force-cache' : 'no-cache' });
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      await cache.put(file, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(Prefix) && name !== Cache) await caches.delete(name);
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(Cache);
    const kept = await cache.match(event.request, { ignoreSearch: true });
    return kept || fetch(event.request);
  })());
});

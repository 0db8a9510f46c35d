// The store shared by a site's tabs: two tabs of one browser, in headless chromium, each keep
// what they saved, though one of them read the store before the other one won a level.
//
//   node --test tests/web/store_test.mjs   (after scripts/web.sh build; see browser_test.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { phonePage, shareServerAndBrowser, until, untilEnd, untilReports } from './page.mjs';

const shared = shareServerAndBrowser();

async function open(query) {
  const page = await phonePage(shared.browser);
  await page.goto(shared.server.base + 'index.html' + query, { waitUntil: 'load' });
  return page;
}

// The store file as IndexedDB holds it (what the next start reads), or null.
function stored(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/store');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const files = request.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const get = files.get('/store/settings.json');
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        request.result.close();
        resolve(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
      };
    };
  }));
}

test('a tab that read the store before another tab won keeps that win when it saves', async () => {
  // The first tab starts from an empty store and saves its music track on the way to level 1.
  const stale = await open('?fresh=1&script=store_idle.script');
  await untilReports(stale, 1, 120);
  await until(async () => (await stored(stale))?.['Music Track'] !== undefined, 'the first tab saved');

  // A second tab wins level 1 meanwhile.
  const winner = await open('?seed=4&script=store_win.script');
  const lines = await untilEnd(winner, 180);
  assert.ok(lines.some((line) => line.state === 'result'), winner.lines.join('\n'));
  const won = await until(async () => {
    const store = await stored(winner);
    return store?.HighestLevel === 1 ? store : null;
  }, 'the win reached the store');
  assert.ok(won.Stars_0 >= 1, JSON.stringify(won));

  // The first tab's next save, written through as every save is, with its old copy of the store.
  await stale.evaluate(() => Module.syncStore());
  await stale.evaluate(() => navigator.locks.request('hexpop-store', () => {}));
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const after = await stored(stale);
  assert.equal(after?.HighestLevel, 1, 'the win was wiped: ' + JSON.stringify(after));
  assert.equal(after.Stars_0, won.Stars_0);
  assert.equal(after.HiScore_0, won.HiScore_0);
  assert.ok(after['Music Track'] !== undefined, 'the first tab\'s own save was lost: ' + JSON.stringify(after));
  assert.deepEqual(stale.errors, []);
  await winner.close();
  await stale.close();
});

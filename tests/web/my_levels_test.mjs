// The player's levels in a browser: a level imported into one page is written through to the
// browser's storage and is there, on the map's page of the player's levels, after a reload;
// a fresh start erases it.
//
//   node --test tests/web/my_levels_test.mjs   (after scripts/web.sh build; see browser_test.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { phonePage, shareServerAndBrowser, until, untilEnd, untilReports } from './page.mjs';

const shared = shareServerAndBrowser();

// Two red bubbles side by side in the top row.
const LEVEL = 'shooters 5\nstars 10\ngoal pop-the-top\nlayout\n. . . . 0 0 . . . . . \n';

// The names of the player's level files as IndexedDB holds them (what the next start reads).
function storedLevels(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/store');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const keys = request.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onerror = () => reject(keys.error);
      keys.onsuccess = () => {
        request.result.close();
        resolve(keys.result.filter((key) => key.startsWith('/store/my-levels/') && key.endsWith('.level')));
      };
    };
  }));
}

test('an imported level is kept in the browser and played from the map after a reload', async () => {
  const first = await phonePage(shared.browser);
  await first.goto(shared.server.base + 'index.html?fresh=1&script=my_level_import.script', { waitUntil: 'load' });
  await untilReports(first, 1, 120);
  // The game has asked for a file: as the page's file picker hands the chosen one on.
  await first.evaluate((text) => Module.importFile(new TextEncoder().encode(text)), LEVEL);
  const files = await until(async () => {
    const found = await storedLevels(first);
    return found.length > 0 ? found : null;
  }, 'the level reached the browser\'s storage: ' + first.lines.join('\n'));
  assert.equal(files.length, 1, files.join(', '));
  assert.deepEqual(first.errors, []);
  await first.close();

  const second = await phonePage(shared.browser);
  await second.goto(shared.server.base + 'index.html?script=my_level.script', { waitUntil: 'load' });
  const lines = await untilEnd(second, 180);
  const end = lines.find((line) => line.end);
  assert.equal(end.reason, 'script', second.lines.join('\n'));
  assert.ok(lines.some((line) => !line.end && line.scene === 'Game'), second.lines.join('\n'));
  assert.deepEqual(await storedLevels(second), files);
  assert.deepEqual(second.errors, []);
  await second.close();

  // A fresh start erases them with the rest of the store.
  const fresh = await phonePage(shared.browser);
  await fresh.goto(shared.server.base + 'index.html?fresh=1&script=store_idle.script', { waitUntil: 'load' });
  await untilReports(fresh, 1, 120);
  assert.deepEqual(await storedLevels(fresh), []);
  assert.deepEqual(fresh.errors, []);
  await fresh.close();
});

// A new build as a returning player gets it: after an update that changed one level, the
// offline cache fetches only the levels package and the page's small files, and the next start
// runs on them; a page whose package the server lacks says why it stopped.
//
//   scripts/web-test.sh
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import path from 'node:path';

import { copyPage, launchBrowser, pageFiles, phonePage, reports, servePage, untilReports, updateOneLevel } from './page.mjs';

let browser;
const copies = [];

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  for (const copy of copies) fs.rmSync(copy, { recursive: true, force: true });
});

// The offline cache's name for the page in a folder.
function version(folder) {
  return /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];
}

// Level 1 ready, and the offline cache of the folder's page complete and the only one.
async function start(server, context, folder, query) {
  const page = await phonePage(context);
  await page.goto(server.base + 'index.html' + query);
  const [ready] = await untilReports(page, 1, 120);
  assert.equal(ready.state, 'aiming', page.lines.join('\n'));
  await page.evaluate(async (name) => {
    for (;;) {
      const keys = (await caches.keys()).filter((key) => key !== 'hexpop-music');
      if (keys.length === 1 && keys[0] === name && (await (await caches.open(name)).match('digests.json'))) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }, version(folder));
  return page;
}

test('after a one-level update the offline cache fetches that package and the page alone', async () => {
  const copy = copyPage();
  copies.push(copy);
  const server = await servePage(copy);
  const context = await browser.createBrowserContext();
  try {
    await (await start(server, context, copy, '?fresh=1&script=first_start.script')).close();
    const old = pageFiles(copy);
    const levels = updateOneLevel(copy);
    assert.notEqual(levels, old.data[1].file);
    server.requests.length = 0;
    // The old page starts from its cache; meanwhile the new worker fills the new cache.
    await (await start(server, context, copy, '?script=first_start.script')).close();
    const fetched = server.requests.filter(([file, status]) => status === 200 && !/\.(ogg|script)$/.test(file))
      .map(([file]) => file).sort();
    assert.deepEqual(fetched, ['/', '/index.html', `/${levels}`, '/sw.js'].sort());
    // The next start is the new page's, from the cache: nothing of the game is fetched.
    server.requests.length = 0;
    const page = await start(server, context, copy, '?script=first_start.script');
    assert.equal(await page.$eval('meta[name="hexpop-data"]', (meta, name) => meta.content.includes(name), levels), true);
    assert.deepEqual(server.requests.filter(([file]) => /\.(data|wasm|js)$/.test(file) && file !== '/sw.js'), []);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    await context.close();
    server.stop();
  }
});

test('a data package the server lacks stops the game with the reason', async () => {
  const copy = copyPage();
  copies.push(copy);
  const levels = pageFiles(copy).data[1].file;
  for (const suffix of ['', '.br', '.gz']) fs.rmSync(`${copy}/${levels}${suffix}`, { force: true });
  const server = await servePage(copy);
  const context = await browser.createBrowserContext();
  try {
    const page = await phonePage(context);
    await page.goto(server.base + 'index.html?fresh=1&script=first_start.script');
    await page.waitForFunction(() => document.getElementById('message').style.display === 'block', { timeout: 60000 });
    const text = await page.$eval('#message', (message) => message.textContent);
    assert.match(text, new RegExp(`^The game stopped: .*${levels.replace(/\./g, '\\.')}: 404`));
    assert.equal(reports(page).length, 0);
    await page.close();
  } finally {
    await context.close();
    server.stop();
  }
});

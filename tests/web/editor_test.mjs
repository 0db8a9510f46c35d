// The level editor in a phone's browser: a level drawn by touch is proved and shared as a
// link; the link, opened in a fresh browser context, plays the proof's line to the win.
//
//   node --test tests/web/editor_test.mjs   (after scripts/web.sh build; see browser_test.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, phone, phonePage, startServer, untilEnd, untilReports } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A finger on the game's screen point (device pixels), held a moment so a frame sees it.
async function touchAt(page, [x, y], moves = []) {
  const css = (value) => value / phone.deviceScaleFactor;
  await page.touchscreen.touchStart(css(x), css(y));
  await pause(80);
  for (const [mx, my] of moves) {
    await page.touchscreen.touchMove(css(mx), css(my));
    await pause(80);
  }
  await page.touchscreen.touchEnd();
  await pause(80);
}

test('a level drawn by touch is proved, shared as a link and won from that link', async () => {
  const scripts = fs.mkdtempSync(path.join(os.tmpdir(), 'hexpop-editor-'));
  fs.copyFileSync(path.join(here, 'editor_draw.script'), path.join(scripts, 'editor_draw.script'));
  const server = await startServer(scripts);
  const browser = await launchBrowser();
  try {
    const page = await phonePage(browser);
    await page.goto(`${server.base}index.html?fresh=1&seed=7&scene=Editor&script=editor_draw.script`,
      { waitUntil: 'load' });
    const [ready] = await untilReports(page, 1, 120);
    const points = ready.editor.points;
    const tap = (name) => {
      assert.ok(points[name], `no ${name} on the screen: ${Object.keys(points).join(', ')}`);
      return touchAt(page, points[name]);
    };
    // Two pairs of colours on the top row: one pair tapped, the other drawn with a drag.
    await tap('Colour 0');
    await tap('Cell 3 0');
    await tap('Cell 4 0');
    await tap('Colour 1');
    await touchAt(page, points['Cell 5 0'], [points['Cell 6 0']]);
    // No star points asked: the first winning line ends the search.
    for (let n = 0; n < 10; ++n) await tap('StarsLess');
    await tap('Prove');
    const proved = (await untilReports(page, 2, 300))[1];
    assert.ok(proved.editor.proof, page.lines.join('\n'));
    assert.equal(proved.editor.proof.won, true);
    assert.ok(proved.editor.proof.shotsUsed >= 2);
    await tap('Share');
    const shared = (await untilReports(page, 3, 120))[2].editor;
    // The page's own address, so that the link opens in any browser.
    assert.equal(shared.share, `${server.base}index.html#level=${shared.code}`);
    assert.deepEqual(page.errors, []);
    await page.close();

    // The link in a browser context of its own (nothing of the first page's store), with the
    // proof's line as its script.
    fs.writeFileSync(path.join(scripts, 'editor_win.script'), proved.editor.proof.script);
    const context = await browser.createBrowserContext();
    const fresh = await phonePage({ newPage: () => context.newPage(), userAgent: () => browser.userAgent() });
    const link = shared.share.replace('index.html', 'index.html?fresh=1&seed=7&script=editor_win.script');
    await fresh.goto(link, { waitUntil: 'load' });
    const lines = await untilEnd(fresh, 300);
    assert.ok(lines.length >= 2, fresh.lines.join('\n'));
    const won = lines.at(-2);
    assert.equal(won.scene, 'Game', fresh.lines.join('\n'));
    assert.equal(won.state, 'result');
    assert.equal(lines.at(-1).reason, 'script');
    assert.deepEqual(fresh.errors, []);
    await context.close();
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(scripts, { recursive: true, force: true });
  }
});

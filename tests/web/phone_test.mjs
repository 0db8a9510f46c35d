// The page on a phone: the game kept inside a notched screen's safe area, zoom left to the
// player, an icon a launcher may cut to its own shape, a quiet console, and the exit dialog
// going back to the title instead of leaving an empty page.
//
//   scripts/web-test.sh
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { phone, phonePage, shareServerAndBrowser, untilEnd } from './page.mjs';

const shared = shareServerAndBrowser();

// The console's errors of a page, kept from its first line on.
function collectErrors(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  return errors;
}

async function untilRunning(page) {
  await page.waitForFunction(() => window.hexpopEnded || document.getElementById('loading').style.display === 'none',
    { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.hexpopEnded), undefined, 'the game stopped');
}

test('on a notched phone the game keeps to the safe area, drawn at the device\'s pixels', async () => {
  // Headless chromium reports no insets: the page's own inset values stand in for env().
  const cases = [
    { name: 'no notch', insets: null, box: [0, 0, phone.width, phone.height] },
    { name: 'notch and home bar', insets: { top: 44, right: 0, bottom: 34, left: 0 }, box: [0, 44, 360, 662] },
    { name: 'rounded corners at the sides', insets: { top: 0, right: 30, bottom: 21, left: 47 }, box: [47, 0, 283, 719] },
  ];
  for (const { name, insets, box } of cases) {
    const page = await phonePage(shared.browser);
    if (insets) {
      // Set as the document is parsed, before the game sizes itself to the canvas.
      await page.evaluateOnNewDocument((sides) => {
        document.addEventListener('readystatechange', () => {
          for (const [side, px] of Object.entries(sides)) {
            document.documentElement.style.setProperty(`--safe-${side}`, `${px}px`);
          }
        }, { once: true });
      }, insets);
    }
    await page.goto(shared.server.base + 'index.html?fresh=1&script=first_start.script', { waitUntil: 'load' });
    await untilEnd(page, 120);
    const drawn = await page.$eval('#canvas', (canvas) => {
      const r = canvas.getBoundingClientRect();
      return { box: [r.left, r.top, r.width, r.height], buffer: [canvas.width, canvas.height] };
    });
    // Everything the game draws, its HUD and buttons included, is on the canvas.
    assert.deepEqual(drawn.box, box, name);
    assert.deepEqual(drawn.buffer, [box[2] * phone.deviceScaleFactor, box[3] * phone.deviceScaleFactor], name);
    await page.close();
  }
});

test('the page may be zoomed while the canvas keeps its touches', async () => {
  const page = await phonePage(shared.browser);
  await page.goto(shared.server.base + 'index.html', { waitUntil: 'load' });
  const viewport = await page.$eval('meta[name=viewport]', (meta) => meta.content);
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)/);
  assert.doesNotMatch(viewport, /maximum-scale/);
  assert.match(viewport, /viewport-fit=cover/);
  assert.equal(await page.$eval('#canvas', (canvas) => getComputedStyle(canvas).touchAction), 'none');
  await page.close();
});

test('the manifest offers a maskable icon the page serves', async () => {
  const manifest = await (await fetch(shared.server.base + 'manifest.webmanifest')).json();
  const maskable = manifest.icons.filter((icon) => icon.purpose.split(' ').includes('maskable'));
  assert.equal(maskable.length, 1);
  const response = await fetch(shared.server.base + maskable[0].src);
  assert.equal(response.status, 200);
  const png = Buffer.from(await response.arrayBuffer());
  // The PNG's own size, from its header, is the one the manifest states.
  assert.equal(png.toString('latin1', 1, 4), 'PNG');
  assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, maskable[0].sizes);
});

test('a normal start writes no error to the console', async () => {
  const page = await phonePage(shared.browser);
  const errors = collectErrors(page);
  await page.goto(shared.server.base + 'index.html', { waitUntil: 'load' });
  await untilRunning(page);
  // The title and the start of level 1.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 4000)));
  assert.deepEqual(errors, []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the exit dialog\'s Yes goes back to the title and on into play', async () => {
  const page = await phonePage(shared.browser);
  await page.goto(shared.server.base + 'index.html?fresh=1&script=exit.script', { waitUntil: 'load' });
  const lines = await untilEnd(page, 120);
  assert.equal(lines.at(-1).reason, 'script', page.lines.join('\n'));
  assert.deepEqual(lines.filter((line) => !line.end).map((line) => line.scene), ['Title', 'Game']);
  assert.equal(await page.$eval('#message', (message) => message.textContent), '');
  await page.close();
});

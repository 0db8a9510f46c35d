// The web build in a real browser: Debian's chromium, headless, at a phone's size, against
// build/web served on 127.0.0.1 by the test itself. One profile runs through the tests in order,
// as one player's phone would: a first start, touch play, a scripted win, reloads and offline.
//
//   scripts/web-test.sh     (scripts/test.sh runs it after the native tests)
// Screenshots go to build/web-shots/.
import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { phonePage, reports, shareServerAndBrowser, sourceDir, startServer, untilEnd, untilReports } from './page.mjs';

const shots = path.join(sourceDir, 'build/web-shots');
// The native game of the build the page took its music from, to compare report lines with.
const nativeGame = path.resolve(process.env.HEXPOP_NATIVE_GAME || path.join(sourceDir, 'build/web-native/hexpop'));
const shared = shareServerAndBrowser();

before(() => {
  fs.mkdirSync(shots, { recursive: true });
});

async function open(query, options) {
  const page = await phonePage(shared.browser, options);
  await page.goto(shared.server.base + 'index.html' + query, { waitUntil: 'load' });
  return page;
}

test('a first start in a consent language goes straight through the title to level 1', async () => {
  // German asks for consent where adverts are served; the web build serves none.
  const page = await open('?fresh=1&script=first_start.script', { languages: ['de-DE', 'de'] });
  const lines = await untilEnd(page, 120);
  const ready = lines.find((line) => line.state === 'aiming');
  assert.ok(ready, 'level 1 never became ready:\n' + page.lines.join('\n'));
  assert.equal(ready.scene, 'Game');
  assert.equal(ready.level, 0);
  assert.equal(lines.at(-1).reason, 'script');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('touch events pull the crossbow and fire a shot that lands', async () => {
  const page = await open('?fresh=1&seed=3&script=touch_shot.script');
  const [before] = await untilReports(page, 1, 120);
  assert.equal(before.state, 'aiming', page.lines.join('\n'));
  // Fingers only: press on the loaded crossbow, pull down and to the right, let go.
  await page.touchscreen.touchStart(180, 575);
  for (let step = 1; step <= 8; ++step) {
    await page.touchscreen.touchMove(180 + 2 * step, 575 + 5 * step);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  await page.touchscreen.touchEnd();
  const lines = await untilEnd(page, 120);
  const landed = lines.at(-2);
  assert.equal(landed.shooterTotal, before.shooterTotal - 1, 'no shot was fired');
  assert.equal(landed.state, 'aiming', 'the shot did not land and reload');
  assert.notDeepEqual(landed.rows, before.rows, 'the shot left the grid as it was');
  assert.equal(landed.soundsPlayed.Shoot, before.soundsPlayed.Shoot + 1);
  await page.close();
});

test('the browser\'s back gesture and a hidden page each open the pause dialog', async () => {
  const hide = async (page) => page.evaluate(() => {
    for (const hidden of [true, false]) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }
  });
  for (const [name, leave] of [['back', (page) => page.evaluate(() => history.back())], ['hidden', hide]]) {
    const page = await open('?fresh=1&script=pause.script');
    await untilReports(page, 1, 120);
    await leave(page);
    const lines = await untilEnd(page, 60);
    assert.equal(lines.at(-1).reason, 'script', `${name}: no pause dialog\n${page.lines.join('\n')}`);
    await page.close();
  }
});

test('a bad address option stops the start with the game\'s own reason', async () => {
  const cases = [
    ['?seed=abc', "bad --seed 'abc'"],
    ['?script=missing.script', 'cannot fetch the script missing.script'],
    // A script is read only from the page's own site.
    ['?script=http://192.0.2.1/x.script', 'a script is read only from beside the page'],
  ];
  for (const [query, reason] of cases) {
    const page = await open(query);
    await page.waitForFunction(() => window.hexpopEnded, { timeout: 60000 });
    assert.equal(await page.evaluate(() => window.hexpopEnded.status), 2, query);
    assert.ok(page.lines.some((line) => line.includes(reason)), `${query}: no "${reason}" in\n${page.lines.join('\n')}`);
    assert.match(await page.$eval('#message', (element) => element.textContent), /stopped/);
    await page.close();
  }
});

test('a scripted win of level 1 writes the native game\'s report lines', async () => {
  const page = await open('?fresh=1&seed=4&script=win_level1.script');
  const lines = await untilEnd(page, 180);
  const end = lines.at(-1);
  assert.equal(end.reason, 'script', page.lines.join('\n'));
  const won = lines.find((line) => line.state === 'result');
  assert.ok(won, 'no result line');
  assert.equal(won.bubbles, 0);
  // Next moved on to level 2 and its dialog on the map.
  assert.equal(end.scene, 'Map');
  assert.equal(end.highestLevel, 1);
  // The native game, headless at the page's pixel size, writes the same lines, one a line.
  const written = page.lines.filter((text) => text.startsWith('{'));
  const native = execFileSync(nativeGame, ['--headless', '--screen', '1080x2220', '--seed', '4', '--script',
    path.join(sourceDir, 'tests/web/win_level1.script')], { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  // Sounds are the one difference: the browser's audio plays them in real time, so a pool whose
  // sources still sound drops effects that the silent headless run counts.
  const silent = (text) => JSON.stringify({ ...JSON.parse(text), soundsPlayed: undefined });
  assert.deepEqual(written.map(silent), native.trim().split('\n').map(silent));
  await page.close();
});

test('the progress survives a reload and a closed tab', async () => {
  const page = await open('?script=progress.script');
  const lines = await untilEnd(page, 120);
  const game = lines.find((line) => line.scene === 'Game');
  assert.ok(game, page.lines.join('\n'));
  assert.equal(game.level, 1, 'the level won before is not the one played on');
  assert.equal(game.highestLevel, 1);
  // And again after a plain reload of the same tab.
  page.lines.length = 0;
  await page.reload({ waitUntil: 'load' });
  const again = (await untilEnd(page, 120)).find((line) => line.scene === 'Game');
  assert.equal(again.level, 1);
  await page.close();
});

test('with the network cut the game still starts, with its progress', async () => {
  // The first loads filled the offline cache; now the server is gone and the page is offline.
  const page = await phonePage(shared.browser);
  await shared.server.stop();
  try {
    await page.setOfflineMode(true);
    await page.goto(shared.server.base + 'index.html?script=progress.script', { waitUntil: 'load' });
    const lines = await untilEnd(page, 120);
    const game = lines.find((line) => line.scene === 'Game');
    assert.ok(game, page.lines.join('\n'));
    assert.equal(game.level, 1);
  } finally {
    await page.close();
    shared.server = await startServer(undefined, Number(new URL(shared.server.base).port));
  }
});

test('a link asking for a fresh start erases the progress only when the player agrees', async () => {
  // Which level a start plays on: 1 while the win of level 1 is kept.
  const kept = async () => {
    const page = await open('?script=progress.script');
    const game = (await untilEnd(page, 120)).find((line) => line.scene === 'Game');
    assert.ok(game, page.lines.join('\n'));
    await page.close();
    return game.level;
  };
  // The address, the answer to the question (null: no question may be asked), the level after.
  const cases = [
    ['?fresh=1', false, 1],
    // Beside a script that cannot be fetched, or a file of the site that is no script, the run
    // never starts, and erases nothing.
    ['?fresh=1&script=missing.script', null, 1],
    ['?fresh=1&script=index.html', null, 1],
    ['?fresh=1&script=', null, 1],
    ['?fresh=1', true, 0],
  ];
  for (const [query, answer, level] of cases) {
    const page = await phonePage(shared.browser);
    const asked = [];
    page.on('dialog', async (dialog) => {
      asked.push(`${dialog.type()}: ${dialog.message()}`);
      await (answer ? dialog.accept() : dialog.dismiss());
    });
    await page.goto(shared.server.base + 'index.html' + query, { waitUntil: 'load' });
    await page.waitForFunction(() => window.hexpopEnded || document.getElementById('loading').style.display === 'none',
      { timeout: 60000 });
    if (answer === null) {
      assert.deepEqual(asked, [], query);
    } else {
      assert.equal(asked.length, 1, query);
      assert.match(asked[0], /^confirm: Erase all your progress/);
      // A reload does not ask again.
      assert.equal(await page.evaluate(() => location.search), '', query);
    }
    await page.close();
    assert.equal(await kept(), level, `${query} answered ${answer}`);
  }
});

test('screenshots of the title, level 1 and the map at a phone size', async () => {
  const page = await open('?fresh=1&seed=1&script=screens.script');
  const names = ['title', 'level-1', 'map'];
  for (let n = 0; n < names.length; ++n) {
    const lines = await untilReports(page, n + 1, 120);
    assert.equal(lines.length >= n + 1 && !lines[n].end, true, page.lines.join('\n'));
    const file = path.join(shots, `${names[n]}.png`);
    await page.screenshot({ path: file });
    // A picture of the game at the device's pixels, not an empty or black page.
    const png = fs.readFileSync(file);
    assert.equal(png.readUInt32BE(16), 1080);
    assert.equal(png.readUInt32BE(20), 2220);
    assert.ok(png.length > 100000, `${names[n]} is nearly empty (${png.length} bytes)`);
  }
  const lines = reports(page);
  assert.deepEqual(lines.slice(0, 3).map((line) => line.scene), ['Title', 'Game', 'Map']);
  await untilEnd(page, 60);
  await page.close();
});

// The page draws with WebGL; ?renderer=software draws the same frames with SDL's software
// renderer into a 2D canvas. Each run stops its loop in the frame that writes a report line,
// so both are pictured at the very same frame of the simulated clock.
test('WebGL draws the title, level 1 and the map as the software renderer does', async () => {
  const pictures = async (query) => {
    const page = await phonePage(shared.browser);
    await page.evaluateOnNewDocument(() => {
      const log = console.log.bind(console);
      console.log = (...args) => {
        if (String(args[0]).startsWith('{')) window.Module.pauseMainLoop();
        log(...args);
      };
    });
    await page.goto(shared.server.base + 'index.html?fresh=1&seed=1&script=screens.script' + query, { waitUntil: 'load' });
    const shots = [];
    for (let n = 1; n <= 3; ++n) {
      await untilReports(page, n, 120);
      shots.push(await page.screenshot({ encoding: 'base64' }));
      await page.evaluate(() => window.Module.resumeMainLoop());
    }
    const webgl = await page.evaluate(() => document.getElementById('canvas').getContext('webgl') !== null);
    await untilEnd(page, 60);
    assert.deepEqual(page.errors, []);
    await page.close();
    return { shots, webgl, lines: page.lines };
  };
  const gpu = await pictures('');
  const software = await pictures('&renderer=software');
  assert.ok(gpu.webgl && gpu.lines.includes("renderer: accelerated: the browser's WebGL"), gpu.lines.join('\n'));
  assert.ok(!software.webgl, 'the software run drew with WebGL');
  const page = await shared.browser.newPage();
  for (const [n, name] of ['title', 'level 1', 'map'].entries()) {
    // Blending and filtering round a little differently on the GPU: a few levels here and
    // there, never a missing, misplaced or miscoloured picture.
    const { mean, far } = await page.evaluate(async (a, b) => {
      const pixels = async (png) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + png;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, image.width, image.height).data;
      };
      const p = await pixels(a);
      const q = await pixels(b);
      let sum = 0;
      let far = 0;
      for (let i = 0; i < p.length; i += 4) {
        const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
        sum += d;
        if (d > 32) ++far;
      }
      return { mean: sum / (p.length / 4), far: far / (p.length / 4) };
    }, gpu.shots[n], software.shots[n]);
    assert.ok(mean < 1.5 && far < 0.01, `${name}: mean difference ${mean.toFixed(2)}, ${(100 * far).toFixed(2)} % far off`);
  }
  await page.close();
});

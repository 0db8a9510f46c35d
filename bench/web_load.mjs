// The web page's load on a slow phone, as a player gets to the first shot: the bench taps the
// title as soon as it shows and the play field as soon as level 1 does (a tap skips the
// title's wait and the level's goal and count-in), and gives the bytes and seconds from
// navigation to the first frame and to the first moment a shot can be fired. DevTools
// emulates slow 4G (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip) and a CPU four times
// slower. Four visits in one profile:
//   - the first visit (nothing kept), the second (its service worker and caches in place),
//   - a visit after an update that changed one level only (a copy of the page, repacked as
//     the build packs it), counted until the updated offline cache is complete, and the
//     visit after it, on the updated page.
// The page is served by scripts/web-serve.py, as scripts/web.sh serves it.
//
//   scripts/web-test.sh builds the page and installs puppeteer-core; then
//   HEXPOP_WEB_MODULES=build/web-test node bench/web_load.mjs [FOLDER]    (default build/web)
import fs from 'node:fs';
import path from 'node:path';

import { copyPage, launchBrowser, pageFiles, phone, phonePage, servePage, updateOneLevel, webDir } from '../tests/web/page.mjs';

const built = path.resolve(process.argv[2] || webDir);
const scripts = path.dirname(new URL(import.meta.url).pathname);
// The page in a copy that the update below changes.
const folder = copyPage(built);

// The first animation frame the game's loop draws, and each report line with the time it was
// written, as the page's clock tells them.
function watchPage() {
  window.hexpopFirstFrame = null;
  window.hexpopReports = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((now) => {
    callback(now);
    if (window.hexpopFirstFrame === null && window.Module && window.Module.calledRun) {
      window.hexpopFirstFrame = performance.now();
    }
  });
  const log = console.log.bind(console);
  console.log = (...args) => {
    if (String(args[0]).startsWith('{')) window.hexpopReports.push([performance.now(), JSON.parse(String(args[0])).t]);
    log(...args);
  };
}

const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
// Bytes on the wire (headers and compressed bodies) by the time each request finished, the
// page's and its service worker's alike (the worker's fetches are throttled on their own).
const finished = [];
const urls = new Map();
let navigationStart = null;

async function watch(client) {
  await client.send('Network.enable');
  await client.send('Network.emulateNetworkConditions', SLOW_4G);
  client.on('Network.loadingFinished', (event) => finished.push([event.timestamp, event.encodedDataLength,
    urls.get(event.requestId) || '?']));
  client.on('Network.requestWillBeSent', (event) => {
    if (navigationStart === null) navigationStart = event.timestamp;
    urls.set(event.requestId, new URL(event.request.url).pathname);
  });
}

// Where a player taps: the middle of the screen, on the title and on level 1's play field
// (no button there).
const TAP = { x: phone.width / 2, y: phone.height * 0.45 };

async function visit(browser, base, query, { untilCache = null } = {}) {
  finished.length = 0;
  navigationStart = null;
  const page = await phonePage(browser);
  const client = await page.target().createCDPSession();
  await watch(client);
  await client.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.evaluateOnNewDocument(watchPage);
  await page.goto(base + 'index.html' + query);
  const end = Date.now() + 300000;
  const taps = [];
  let seen = 0;
  let reports = [];
  // The title's report, then the level's: each is tapped as soon as it shows; the third is
  // the first moment a shot can be fired.
  while (Date.now() < end && reports.length < 3) {
    reports = await page.evaluate(() => window.hexpopReports);
    for (; seen < Math.min(reports.length, 2); ++seen) {
      await page.touchscreen.tap(TAP.x, TAP.y);
      taps.push(await page.evaluate(() => performance.now()));
    }
    if (reports.length < 3) await new Promise((resolve) => setTimeout(resolve, 20));
  }
  if (reports.length < 3) throw new Error(`no first shot after 300 s; the page wrote:\n${page.lines.join('\n')}`);
  const shot = reports[2][0];
  // The game's own clock from level 1's showing to the shot: longer than the page's when
  // frames take longer than the game lets one step be.
  const game = [reports[1][1], reports[2][1]];
  const frame = await page.evaluate(() => window.hexpopFirstFrame);
  let until = shot;
  if (untilCache !== null) {
    // An update shows at the next start: the new service worker fills its cache meanwhile.
    await page.evaluate(async (name) => {
      while (!(await caches.keys()).includes(name) || !(await (await caches.open(name)).match('digests.json'))) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }, untilCache);
    until = await page.evaluate(() => performance.now());
  }
  const bytesBy = (ms) => finished.filter(([at]) => navigationStart !== null && (at - navigationStart) * 1000 <= ms)
    .reduce((sum, [, bytes]) => sum + bytes, 0);
  // The files that made up most of the bytes, biggest first.
  const byFile = new Map();
  for (const [at, bytes, url] of finished) {
    if ((at - navigationStart) * 1000 <= until) byFile.set(url, (byFile.get(url) || 0) + bytes);
  }
  const biggest = [...byFile].filter(([, bytes]) => bytes > 0).sort((a, b) => b[1] - a[1]).slice(0, 6)
    .map(([url, bytes]) => `${url === '/' ? '/' : url.replace(/^\//, '')} ${(bytes / 1e3).toFixed(1)} kB`).join(', ');
  // What an update costs: every byte but the music (a track is fetched whenever it is first
  // due, update or not) and the benchmark's script.
  const ownBytes = [...byFile].filter(([url]) => !/\.(ogg|script)$/.test(url)).reduce((sum, [, bytes]) => sum + bytes, 0);
  const figures = { ownBytes, frame, shot, taps, game, until, frameBytes: bytesBy(frame), shotBytes: bytesBy(shot), allBytes: bytesBy(until), biggest };
  await client.detach();
  await page.close();
  return figures;
}

const server = await servePage(folder, scripts);
const browser = await launchBrowser();
browser.on('targetcreated', async (target) => {
  if (target.type() === 'service_worker') await watch(await target.createCDPSession());
});
try {
  const kb = (n) => (n / 1e3).toFixed(1) + ' kB';
  const s = (ms) => (ms / 1000).toFixed(2) + ' s';
  const print = (name, f) => console.log(`${name}: first frame ${s(f.frame)} (${kb(f.frameBytes)}), first shot ${s(f.shot)} ` +
    `(${kb(f.shotBytes)}); taps at ${f.taps.map(s).join(', ')}; game clock ${f.game.join(' to ')} s` +
    (f.until !== f.shot ? `; by the updated cache at ${s(f.until)}: ${kb(f.allBytes)}, ${kb(f.ownBytes)} without the music` : '') + `; biggest: ${f.biggest}`);
  print('first visit', await visit(browser, server.base, '?fresh=1&script=web_first_shot.script'));
  print('second visit', await visit(browser, server.base, '?script=web_first_shot.script'));
  const before = pageFiles(folder).data.map((item) => item.file);
  updateOneLevel(folder, built);
  const cache = 'hexpop-' + /const CACHE = 'hexpop-([0-9a-f]+)'/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];
  const changed = pageFiles(folder).data.map((item) => item.file).filter((file) => !before.includes(file));
  console.log(`update: one level changed, new files ${changed.join(', ')}`);
  print('visit after the update', await visit(browser, server.base, '?script=web_first_shot.script', { untilCache: cache }));
  print('visit on the updated page', await visit(browser, server.base, '?script=web_first_shot.script'));
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(folder, { recursive: true, force: true });
}

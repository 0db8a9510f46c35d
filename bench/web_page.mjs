// The web build's figures, in Debian's chromium headless on this machine:
//   - transfer size of build/web as a server sends it (gzip -9 and brotli of each file),
//   - time from navigation to the first frame of the title,
//   - mean time of one frame of level 45 in play (the game's own work in one animation frame),
//     against which bench_play_frame gives the native headless figure.
//
//   scripts/web-test.sh builds the page and installs puppeteer-core; then
//   HEXPOP_WEB_MODULES=build/web-test node bench/web_page.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, phonePage, reports, startServer, untilReports, webDir } from '../tests/web/page.mjs';

function transferSizes() {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const name of fs.readdirSync(webDir)) {
    const file = path.join(webDir, name);
    if (!fs.statSync(file).isFile() || !/\.(html|js|wasm|data|png|webmanifest)$/.test(name)) continue;
    // The link's own hexpop.js and hexpop.wasm: the page has them under their digest names.
    if (name === 'hexpop.js' || name === 'hexpop.wasm') continue;
    const body = fs.readFileSync(file);
    raw += body.length;
    gzip += zlib.gzipSync(body, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(body, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }).length;
  }
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log(`transfer size: ${mb(raw)} as files, ${mb(gzip)} gzip, ${mb(brotli)} brotli (budget 12 MB)`);
}

// Times each animation-frame callback of the page: the game's frame is the one the loop runs.
function timeFrames() {
  window.hexpopFrames = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((now) => {
    const start = performance.now();
    callback(now);
    window.hexpopFrames.push(performance.now() - start);
  });
  window.hexpopLog = [];
  const log = console.log.bind(console);
  console.log = (...args) => {
    window.hexpopLog.push([performance.now(), String(args[0])]);
    log(...args);
  };
}

async function firstTitleFrame(browser, server) {
  const times = [];
  for (let run = 0; run < 5; ++run) {
    const page = await phonePage(browser);
    await page.evaluateOnNewDocument(timeFrames);
    await page.goto(server.base + 'index.html?fresh=1&script=web_title.script');
    await untilReports(page, 1, 60);
    // performance.now() counts from the navigation's start.
    const [at] = await page.evaluate(() => window.hexpopLog.find(([, line]) => line.startsWith('{')));
    times.push(at);
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`navigation to the title's first frame: median ${times[2].toFixed(0)} ms ` +
    `(runs: ${times.map((t) => t.toFixed(0)).join(', ')})`);
}

async function level45(browser, server) {
  const page = await phonePage(browser);
  await page.goto(server.base + 'index.html?fresh=1&script=web_title.script');
  await untilReports(page, 1, 60);
  // The store as a player at level 45 has it; the game keeps the highest of disk and memory.
  await page.evaluate(() => new Promise((resolve) => {
    const store = JSON.stringify({ CurrentLevel: 44, HighestLevel: 44, CurrentSection: 4 });
    const request = indexedDB.open('/store');
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(store) },
        '/store/settings.json');
      tx.oncomplete = () => resolve();
    };
  }));
  await page.close();
  const play = await phonePage(browser);
  await play.evaluateOnNewDocument(timeFrames);
  await play.goto(server.base + 'index.html?seed=45&script=web_level45.script');
  const [ready] = await untilReports(play, 1, 120);
  if (ready.level !== 44) throw new Error('not level 45: ' + JSON.stringify(ready));
  await play.evaluate(() => { window.hexpopFrames.length = 0; });
  const lines = await untilReports(play, 2, 300);
  const frames = await play.evaluate(() => window.hexpopFrames);
  const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
  const sorted = [...frames].sort((a, b) => a - b);
  console.log(`level 45 in play: ${frames.length} frames, mean ${mean.toFixed(2)} ms, ` +
    `median ${sorted[Math.floor(sorted.length / 2)].toFixed(2)} ms, 95th ${sorted[Math.floor(sorted.length * 0.95)].toFixed(2)} ms ` +
    `(${lines[1].shooterTotal} shots left)`);
  await play.close();
}

transferSizes();
const server = await startServer(path.dirname(new URL(import.meta.url).pathname));
const browser = await launchBrowser();
try {
  await firstTitleFrame(browser, server);
  await level45(browser, server);
} finally {
  await browser.close();
  await server.stop();
}

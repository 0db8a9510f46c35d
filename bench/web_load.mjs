// The web page's load on a slow phone: bytes and seconds from navigation to the first frame
// and to the first moment a shot can be fired (level 1 ready), on a first visit and on a
// second one (the same profile, its service worker and its caches in place), with DevTools
// emulating slow 4G (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip) and a CPU four times
// slower. The page is served by scripts/web-serve.py, as scripts/web.sh serves it.
//
//   scripts/web-test.sh builds the page and installs puppeteer-core; then
//   HEXPOP_WEB_MODULES=build/web-test node bench/web_load.mjs [FOLDER]    (default build/web)
import { spawn } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';

import { launchBrowser, phonePage, sourceDir, webDir } from '../tests/web/page.mjs';

const folder = path.resolve(process.argv[2] || webDir);
const scripts = path.dirname(new URL(import.meta.url).pathname);

async function serve() {
  const server = spawn('python3', [path.join(sourceDir, 'scripts/web-serve.py'), '--port', '0', '--scripts', scripts, folder],
    { stdio: ['ignore', 'pipe', process.env.HEXPOP_BENCH_SERVER_LOG ? 'inherit' : 'ignore'] });
  const lines = readline.createInterface({ input: server.stdout });
  server.base = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`web-serve.py ended with ${code}`)));
    lines.on('line', (line) => {
      const m = /on (http:\/\/\S+\/)/.exec(line);
      if (m) resolve(m[1]);
    });
  });
  return server;
}

// The first animation frame the game's loop draws, as the page's clock tells it.
function watchFirstFrame() {
  window.hexpopFirstFrame = null;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((now) => {
    callback(now);
    if (window.hexpopFirstFrame === null && window.Module && window.Module.calledRun) {
      window.hexpopFirstFrame = performance.now();
    }
  });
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

async function visit(browser, base, query) {
  finished.length = 0;
  navigationStart = null;
  const page = await phonePage(browser);
  const client = await page.target().createCDPSession();
  await watch(client);
  await client.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.evaluateOnNewDocument(watchFirstFrame);
  await page.goto(base + 'index.html' + query);
  const end = Date.now() + 300000;
  let frame = null;
  let shot = null;
  while (Date.now() < end && shot === null) {
    if (frame === null) frame = await page.evaluate(() => window.hexpopFirstFrame);
    const line = page.lines.find((text) => text.startsWith('{'));
    if (line) shot = await page.evaluate(() => performance.now());
    else await new Promise((resolve) => setTimeout(resolve, 100));
  }
  if (shot === null) throw new Error(`no first shot after 300 s; the page wrote:\n${page.lines.join('\n')}`);
  if (frame === null) frame = await page.evaluate(() => window.hexpopFirstFrame);
  const bytesBy = (ms) => finished.filter(([at]) => navigationStart !== null && (at - navigationStart) * 1000 <= ms)
    .reduce((sum, [, bytes]) => sum + bytes, 0);
  // The files that made up most of the bytes by the first shot, biggest first.
  const byFile = new Map();
  for (const [at, bytes, url] of finished) {
    if ((at - navigationStart) * 1000 <= shot) byFile.set(url, (byFile.get(url) || 0) + bytes);
  }
  const biggest = [...byFile].sort((a, b) => b[1] - a[1]).slice(0, 6)
    .map(([url, bytes]) => `${url} ${(bytes / 1e6).toFixed(2)}`).join(', ');
  const figures = { frame, shot, frameBytes: bytesBy(frame), shotBytes: bytesBy(shot), biggest };
  await client.detach();
  await page.close();
  return figures;
}

const server = await serve();
const browser = await launchBrowser();
browser.on('targetcreated', async (target) => {
  if (target.type() === 'service_worker') await watch(await target.createCDPSession());
});
try {
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  const s = (ms) => (ms / 1000).toFixed(1) + ' s';
  for (const [name, query] of [['first visit', '?fresh=1&script=web_first_shot.script'],
    ['second visit', '?script=web_first_shot.script']]) {
    const f = await visit(browser, server.base, query);
    console.log(`${name}: first frame ${s(f.frame)} (${mb(f.frameBytes)}), first shot ${s(f.shot)} ` +
      `(${mb(f.shotBytes)}), first frame to first shot ${s(f.shot - f.frame)}; by the first shot: ${f.biggest}`);
  }
} finally {
  await browser.close();
  server.kill();
}

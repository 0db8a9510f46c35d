// The page as scripts/web.sh serves it (scripts/web-serve.py on build/web): the headers it
// sends, its files sent compressed as the build made them, the game starting under the page's
// Content-Security-Policy with nothing refused, the music coming after the first frame, and
// the page asking the browser to keep the progress.
//
//   scripts/web-test.sh
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import readline from 'node:readline';
import zlib from 'node:zlib';

import { launchBrowser, pageFiles, phone, phonePage, reports, sourceDir, untilEnd, webDir } from './page.mjs';

let server;
let base;
let browser;

before(async () => {
  server = spawn('python3', [path.join(sourceDir, 'scripts/web-serve.py'), '--port', '0',
    '--scripts', path.join(sourceDir, 'tests/web'), webDir],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const lines = readline.createInterface({ input: server.stdout });
  base = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`web-serve.py ended with ${code}`)));
    lines.on('line', (line) => {
      const m = /on (http:\/\/\S+\/)/.exec(line);
      if (m) resolve(m[1]);
    });
  });
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

test('the server sends the security headers and the types a browser checks', async () => {
  const files = pageFiles();
  const cases = [
    ['', 200, 'text/html; charset=utf-8'],
    ['page.css', 200, 'text/css; charset=utf-8'],
    [files.js, 200, 'text/javascript; charset=utf-8'],
    [files.wasm, 200, 'application/wasm'],
    [files.data[0].file, 200, 'application/octet-stream'],
    ['manifest.webmanifest', 200, 'application/manifest+json'],
    // The build's own files beside the page are not the page's.
    ['CMakeCache.txt', 404, null],
    ['locale/', 404, null],
    ['..%2fREADME.md', 404, null],
  ];
  for (const [name, status, type] of cases) {
    const response = await fetch(base + name);
    await response.arrayBuffer();
    assert.equal(response.status, status, name);
    if (type) assert.equal(response.headers.get('content-type'), type, name);
    assert.equal(response.headers.get('x-content-type-options'), 'nosniff', name);
    assert.equal(response.headers.get('referrer-policy'), 'no-referrer', name);
    assert.equal(response.headers.get('x-frame-options'), 'DENY', name);
    assert.equal(response.headers.get('content-security-policy'), "frame-ancestors 'none'", name);
  }
});

// One request as it goes over the wire: the body as sent, not decoded.
function get(name, headers) {
  return new Promise((resolve, reject) => {
    http.get(base + name, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the server sends the compressed copies the build made, and keeps digest-named files for good', async () => {
  const list = JSON.parse(fs.readFileSync(path.join(webDir, 'music.json'), 'utf8'));
  const track = list.be_happy;
  assert.match(track, /^be_happy\.[0-9a-f]{16}\.ogg$/);
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: (body) => body };
  const files = pageFiles();
  const immutable = 'public, max-age=31536000, immutable';
  const cases = [
    // file, Accept-Encoding, encoding sent, Cache-Control
    [files.wasm, 'gzip, deflate, br', 'br', immutable],
    [files.data[0].file, 'gzip', 'gzip', immutable],
    [files.js, 'br;q=0, gzip;q=0.5', 'gzip', immutable],
    ['index.html', '', 'identity', 'no-cache'],
    ['music.json', 'br', 'br', 'no-cache'],
    // The tracks are compressed already: sent as they are, to be kept for a year.
    [track, 'gzip, br', 'identity', immutable],
  ];
  for (const [name, accept, encoding, cache] of cases) {
    const response = await get(name, accept ? { 'Accept-Encoding': accept } : {});
    assert.equal(response.status, 200, name);
    assert.equal(response.headers['content-encoding'] || 'identity', encoding, `${name} for "${accept}"`);
    assert.equal(response.headers['cache-control'], cache, name);
    if (name !== track) assert.equal(response.headers.vary, 'Accept-Encoding', name);
    assert.equal(Number(response.headers['content-length']), response.body.length, name);
    assert.ok(decode[encoding](response.body).equals(fs.readFileSync(path.join(webDir, name))), name);
    // The same file again, as a browser asks once it has it: nothing is sent.
    const again = await get(name, { 'Accept-Encoding': accept, 'If-None-Match': response.headers.etag });
    assert.equal(again.status, 304, name);
    assert.equal(again.body.length, 0, name);
  }
});

test('the music comes after the first frame, and a track plays once it has come', async () => {
  const page = await phonePage(browser);
  await page.evaluateOnNewDocument(() => {
    window.firstFrame = null;
    window.fetched = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((now) => {
      callback(now);
      if (window.firstFrame === null && window.Module && window.Module.calledRun) window.firstFrame = performance.now();
    });
    const fetchFile = window.fetch.bind(window);
    window.fetch = (url, ...rest) => {
      window.fetched.push([performance.now(), String(url)]);
      return fetchFile(url, ...rest);
    };
  });
  await page.goto(base + 'index.html?fresh=1&script=music.script', { waitUntil: 'load' });
  const lines = await untilEnd(page, 120);
  assert.equal(lines.at(-1).reason, 'script', page.lines.join('\n'));
  const firstFrame = await page.evaluate(() => window.firstFrame);
  const tracks = (await page.evaluate(() => window.fetched)).filter(([, url]) => url.endsWith('.ogg'));
  assert.ok(firstFrame !== null, 'no frame drawn');
  // The track a fresh start plays, fetched only once the first frame was drawn; the next one
  // is not due yet.
  assert.deepEqual(tracks.map(([, url]) => url.replace(/\..*/, '')), ['be_happy']);
  for (const [at, url] of tracks) assert.ok(at >= firstFrame, `${url} at ${at} ms, before the first frame at ${firstFrame} ms`);
  // The first track played: the rotation moved on to the next one.
  assert.equal(reports(page).at(-1).musicTrack, 1, page.lines.join('\n'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the game starts under the page\'s policy with nothing refused', async () => {
  const page = await phonePage(browser);
  const refused = [];
  page.on('console', (message) => {
    if (message.type() === 'error' && /Content.Security.Policy/i.test(message.text())) refused.push(message.text());
  });
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.violations.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  await page.goto(base, { waitUntil: 'load' });
  // The game runs (its loading bar is gone, a few frames drawn) and the offline cache is in place.
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));
  assert.deepEqual(await page.evaluate(() => window.violations), []);
  assert.deepEqual(refused, []);
  assert.deepEqual(page.errors, []);
  assert.equal(await page.evaluate(() => window.hexpopEnded), undefined, 'the game stopped');
  // The page's style sheet holds: the canvas covers the phone's screen.
  const box = await page.$eval('#canvas', (canvas) => [canvas.clientWidth, canvas.clientHeight]);
  assert.deepEqual(box, [phone.width, phone.height]);
  // And the policy holds: a script written into the page does not run.
  const ran = await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.injected = true';
    document.body.append(script);
    return window.injected === true;
  });
  assert.equal(ran, false);
  assert.equal((await page.evaluate(() => window.violations)).length, 1);
  await page.close();
});

test('the page asks the browser to keep the progress', async () => {
  const page = await phonePage(browser);
  await page.evaluateOnNewDocument(() => {
    window.persistAsked = 0;
    navigator.storage.persisted = () => Promise.resolve(false);
    navigator.storage.persist = () => {
      window.persistAsked += 1;
      return Promise.resolve(true);
    };
  });
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => window.persistAsked > 0, { timeout: 10000 });
  assert.equal(await page.evaluate(() => window.persistAsked), 1);
  await page.close();
});

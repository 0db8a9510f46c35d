// The page as scripts/web.sh serves it (scripts/web-serve.py on build/web): the headers it
// sends, the game starting under the page's Content-Security-Policy with nothing refused, and
// the page asking the browser to keep the progress.
//
//   scripts/web-test.sh
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';

import { launchBrowser, phone, phonePage, sourceDir, webDir } from './page.mjs';

let server;
let base;
let browser;

before(async () => {
  server = spawn('python3', [path.join(sourceDir, 'scripts/web-serve.py'), '--port', '0', webDir],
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
  const cases = [
    ['', 200, 'text/html; charset=utf-8'],
    ['page.css', 200, 'text/css; charset=utf-8'],
    ['hexpop.js', 200, 'text/javascript; charset=utf-8'],
    ['hexpop.wasm', 200, 'application/wasm'],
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

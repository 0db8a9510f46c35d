// What the browser tests and the page benchmark share: a static server for build/web (with the
// scripts of tests/web beside the page), Debian's chromium headless through puppeteer-core, and
// a page at a phone's size that collects the game's report lines.
import { createRequire } from 'node:module';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../..');
export const webDir = path.resolve(process.env.HEXPOP_WEB_DIR || path.join(sourceDir, 'build/web'));
const modulesDir = path.resolve(process.env.HEXPOP_WEB_MODULES || path.join(sourceDir, 'build/web-test'));

// puppeteer-core lives in its own folder under build/, installed from tests/web/package-lock.json.
const require = createRequire(path.join(modulesDir, 'package.json'));
const puppeteer = require('puppeteer-core');

/// The game's files as the built page names them (by their digest): its code, its WebAssembly
/// and its data packages, with the size index.html gives each package.
export function pageFiles(folder = webDir) {
  const html = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  const meta = (name) => new RegExp(`<meta name="${name}" content="([^"]*)">`).exec(html)[1];
  return {
    js: /<script async src="([^"]+)"><\/script>/.exec(html)[1],
    wasm: meta('hexpop-wasm'),
    data: meta('hexpop-data').split(' ').map((entry) => {
      const [file, size] = entry.split(':');
      return { file, size: Number(size) };
    }),
  };
}

/// A copy of the built page's own files (what scripts/web-serve.py serves of the build
/// folder), with the linked hexpop.js and hexpop.wasm that web/page.cmake names: a page that
/// a test or benchmark may change. The caller removes it.
export function copyPage(folder = webDir) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'hexpop-page-'));
  for (const name of fs.readdirSync(folder)) {
    const file = path.join(folder, name);
    if (fs.statSync(file).isFile() && /\.(html|css|js|wasm|data|png|webmanifest|json|ogg|br|gz|txt)$/.test(name) &&
      !/^(compile_commands\.json|CMakeCache\.txt)$/.test(name)) {
      fs.copyFileSync(file, path.join(copy, name));
    }
  }
  return copy;
}

/// An update of a copied page that changes one level only: the levels package packed again
/// (web/pack.py) from the game's levels with one of them changed, and index.html and sw.js
/// written again around it (web/page.cmake), as a new build would. Returns the new package.
export function updateOneLevel(copy, folder = webDir) {
  const levels = fs.mkdtempSync(path.join(os.tmpdir(), 'hexpop-levels-'));
  fs.cpSync(path.join(sourceDir, 'assets/levels'), levels, { recursive: true });
  fs.appendFileSync(path.join(levels, '001.level'), '\n');
  const listed = path.join(copy, 'levels.txt');
  execFileSync('python3', [path.join(sourceDir, 'web/pack.py'), copy, listed, '--package', 'levels', `${levels}@/hexpop/assets/levels`]);
  const [line] = fs.readFileSync(listed, 'utf8').trim().split('\n');
  const packages = fs.readFileSync(path.join(copy, 'packages.txt'), 'utf8').replace(/^levels\.\S+ \d+$/m, line);
  fs.writeFileSync(path.join(copy, 'packages.txt'), packages);
  fs.rmSync(listed);
  fs.rmSync(levels, { recursive: true });
  const cache = fs.readFileSync(path.join(folder, 'CMakeCache.txt'), 'utf8');
  const setting = (name) => new RegExp(`^${name}:[A-Z]+=(.*)$`, 'm').exec(cache)[1];
  const native = setting('HEXPOP_WEB_NATIVE');
  execFileSync('cmake', [`-DSOURCE=${path.join(sourceDir, 'web')}`, `-DICONS=${native}/web-icons`, `-DMUSIC=${native}/web-music`,
    `-DBROTLI=${setting('HEXPOP_BROTLI')}`, `-DGZIP=${setting('HEXPOP_GZIP')}`, `-DOUT=${copy}`,
    '-P', path.join(sourceDir, 'web/page.cmake')]);
  return line.split(' ')[0];
}

/// scripts/web-serve.py on a folder (with the game scripts of scriptDir beside the page):
/// `base` is its address, `requests` each request it answered as [path, status], `stop()`
/// ends it.
export async function servePage(folder = webDir, scriptDir = here) {
  const server = spawn('python3', [path.join(sourceDir, 'scripts/web-serve.py'), '--port', '0', '--scripts', scriptDir, folder],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const requests = [];
  readline.createInterface({ input: server.stderr }).on('line', (line) => {
    const m = /"GET (\S+) HTTP\/[\d.]+" (\d+)/.exec(line);
    if (m) requests.push([m[1].split('?')[0], Number(m[2])]);
  });
  const lines = readline.createInterface({ input: server.stdout });
  const base = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`web-serve.py ended with ${code}`)));
    lines.on('line', (line) => {
      const m = /on (http:\/\/\S+\/)/.exec(line);
      if (m) resolve(m[1]);
    });
  });
  return { base, requests, stop: () => server.kill() };
}

// A phone: 360 x 740 CSS pixels at a device pixel ratio of 3, touch first.
export const phone = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const types = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.script': 'text/plain; charset=utf-8', '.json': 'application/json', '.ogg': 'audio/ogg',
};

/// Serves build/web on 127.0.0.1 (a free port, or the given one: the same site again, with its
/// store), and the scripts of scriptDir beside the page.
export async function startServer(scriptDir = here, port = 0) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = name.endsWith('.script') ? path.join(scriptDir, path.basename(name)) : path.join(webDir, name);
    if (!file.startsWith(webDir + path.sep) && !file.startsWith(scriptDir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache' });
      response.end(body);
    });
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  server.base = `http://127.0.0.1:${server.address().port}/`;
  server.stop = () => new Promise((resolve) => {
    server.closeAllConnections();
    server.close(resolve);
  });
  return server;
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('chromium not found on PATH: scripts/install-deps.sh --test installs it');
}

/// Debian's chromium, headless, with a profile of its own (removed by close()).
/// With `compositor: 'gpu'` the page is composited by a GPU process on SwiftShader, as a
/// phone composites on its GPU; by default it is composited in software, which reads each
/// WebGL frame back.
export async function launchBrowser(extraArgs = [], { compositor = 'software' } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hexpop-chromium-'));
  // No GPU here: WebGL runs on SwiftShader, which Chromium now gives a page only when asked.
  const gpu = compositor === 'gpu' ? ['--use-angle=swiftshader'] : ['--disable-gpu'];
  const args = ['--headless', ...gpu, '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--mute-audio', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: false, args, userDataDir: profile,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

/// A page at a phone's size that keeps every console line, with the time it was written
/// (ms since navigation) and the report lines parsed.
export async function phonePage(browser, options = {}) {
  const page = await browser.newPage();
  // A browser or one of its contexts (a profile of its own).
  const whole = browser.userAgent ? browser : browser.browser();
  await page.emulate({ viewport: phone, userAgent: await whole.userAgent() });
  if (options.languages) {
    await page.evaluateOnNewDocument((languages) => {
      Object.defineProperty(navigator, 'languages', { get: () => languages });
      Object.defineProperty(navigator, 'language', { get: () => languages[0] });
    }, options.languages);
  }
  page.lines = [];
  page.errors = [];
  page.on('console', (message) => {
    const text = message.text();
    page.lines.push(text);
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  return page;
}

// The server and the browser the tests of one file share: started before its first test and
// closed after its last. A test that restarts the server puts the new one in `server`.
export function shareServerAndBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await startServer();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.server) await shared.server.stop();
  });
  return shared;
}

/// The report lines (JSON objects) written so far.
export function reports(page) {
  const found = [];
  for (const line of page.lines) {
    if (!line.startsWith('{')) continue;
    try {
      found.push(JSON.parse(line));
    } catch {
      // not a report line
    }
  }
  return found;
}

/// Waits until there are at least n report lines, or the run has ended; returns them.
export async function untilReports(page, n, seconds = 120) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = reports(page);
    if (found.length >= n || found.some((line) => line.end)) return found;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no ${n} report lines after ${seconds} s; the page wrote:\n${page.lines.join('\n')}`);
}

/// Waits for the end line of a scripted run; returns every report line.
export async function untilEnd(page, seconds = 180) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = reports(page);
    if (found.some((line) => line.end)) return found;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no end line after ${seconds} s; the page wrote:\n${page.lines.join('\n')}`);
}

/// Waits until fn() gives a value, asking every 0.1 s; what names what never came.
export async function until(fn, what, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const value = await fn();
    if (value) return value;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error('never: ' + what);
}

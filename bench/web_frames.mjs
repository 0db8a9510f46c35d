// Frames in the browser while a finger aims the crossbow of level 1, as on a phone: Debian's
// chromium headless at 360 x 740 CSS px and a pixel ratio of 3, WebGL on SwiftShader, the CPU
// slowed 1x, 4x and 6x by DevTools (Emulation.setCPUThrottlingRate). For each renderer of the
// page (WebGL, and SDL's software one with ?renderer=software): frames a second, the 95th
// percentile of the time between frames, and the game's own work in a frame (the time in its
// animation-frame callback, drawing calls included). Without a GPU the browser's compositor
// reads each WebGL frame back and SwiftShader fills every pixel on the CPU, so WebGL's frame
// rate here says more about this machine than about a phone; its work a frame says what
// the game costs.
//
//   scripts/web-test.sh builds the page and installs puppeteer-core; then
//   HEXPOP_WEB_MODULES=build/web-test node bench/web_frames.mjs [SECONDS]
// HEXPOP_WEB_DIR=another/build/web measures another build of the page (one without
// ?renderer draws in software either way); HEXPOP_COMPOSITOR=gpu composites in a GPU process
// on SwiftShader instead of in software.
import path from 'node:path';

import { launchBrowser, phonePage, startServer, untilReports } from '../tests/web/page.mjs';

const seconds = Number(process.argv[2] || 5);

// Each animation frame, before the game's own callback, the finger moves: the aim changes
// every frame, as it does under a finger sliding on a phone. Frame times are those of the
// animation frames the game's loop runs in.
function aimEachFrame() {
  window.hexpopFrameTimes = [];
  window.hexpopWork = [];
  window.hexpopAim = null;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((now) => {
    const aim = window.hexpopAim;
    if (aim) {
      const canvas = document.getElementById('canvas');
      // Down on the loaded crossbow, then pulled down and swung from side to side.
      const t = aim.step++ / 20;
      const pull = Math.min(1, t);
      const touch = new Touch({ identifier: 1, target: canvas, clientX: 180 + pull * 50 * Math.sin(t),
        clientY: 575 + pull * (50 + 15 * Math.cos(t * 0.7)) });
      const type = aim.step === 1 ? 'touchstart' : 'touchmove';
      canvas.dispatchEvent(new TouchEvent(type, { touches: [touch], targetTouches: [touch], changedTouches: [touch],
        bubbles: true, cancelable: true }));
      window.hexpopFrameTimes.push(now);
    }
    const start = performance.now();
    callback(now);
    if (aim) window.hexpopWork.push(performance.now() - start);
  });
}

async function measure(browser, server, query, rate) {
  const page = await phonePage(browser);
  const session = await page.createCDPSession();
  await page.evaluateOnNewDocument(aimEachFrame);
  await page.goto(server.base + 'index.html?fresh=1&seed=3&script=web_aim.script' + query);
  await untilReports(page, 1, 120);
  await session.send('Emulation.setCPUThrottlingRate', { rate });
  // The finger goes down on the loaded crossbow; a second of aiming first, then the count.
  await page.evaluate(() => {
    window.hexpopAim = { step: 0 };
  });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.evaluate(() => {
    window.hexpopFrameTimes.length = 0;
    window.hexpopWork.length = 0;
  });
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const times = await page.evaluate(() => window.hexpopFrameTimes.slice());
  const work = await page.evaluate(() => window.hexpopWork.slice());
  const webgl = await page.evaluate(() => document.getElementById('canvas').getContext('webgl') !== null);
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await page.close();
  const gaps = [];
  for (let i = 1; i < times.length; ++i) gaps.push(times[i] - times[i - 1]);
  gaps.sort((a, b) => a - b);
  const fps = gaps.length ? (1000 * gaps.length) / (times.at(-1) - times[0]) : 0;
  const p95 = gaps.length ? gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.95))] : 0;
  const mean = work.length ? work.reduce((a, b) => a + b, 0) / work.length : 0;
  return { fps, p95, webgl, mean };
}

const server = await startServer(path.dirname(new URL(import.meta.url).pathname));
const browser = await launchBrowser([], { compositor: process.env.HEXPOP_COMPOSITOR || 'software' });
try {
  console.log(`aiming by touch on level 1, ${seconds} s a run, 360x740 CSS px at DPR 3`);
  for (const [name, query] of [['WebGL', ''], ['software', '&renderer=software']]) {
    for (const rate of [1, 4, 6]) {
      const { fps, p95, webgl, mean } = await measure(browser, server, query, rate);
      console.log(`${name.padEnd(8)} CPU ${rate}x: ${fps.toFixed(1)} fps, 95th percentile ${p95.toFixed(1)} ms, ` +
        `the game's work ${mean.toFixed(1)} ms a frame` +
        (webgl ? ' (drawn with WebGL)' : ' (drawn in software)'));
    }
  }
} finally {
  await browser.close();
  await server.stop();
}

// A level code in the address: the game opens straight into that level, as the native game
// and the lab read it; a bad code is one console line and the game starts as usual.
//
//   node --test tests/web/level_code_test.mjs   (after scripts/web.sh build; see browser_test.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { phonePage, shareServerAndBrowser, sourceDir, untilReports } from './page.mjs';

const shared = shareServerAndBrowser();

// The native lab's answers to commands, one JSON object each.
function lab(commands) {
  const native = process.env.HEXPOP_NATIVE_GAME
    ? path.dirname(process.env.HEXPOP_NATIVE_GAME) : path.join(sourceDir, 'build/test');
  const out = execFileSync(path.join(native, 'hexpop-lab'), [], { input: commands, stdio: ['pipe', 'pipe', 'ignore'] });
  return out.toString().trim().split('\n').map((line) => JSON.parse(line));
}

test('a level code in the address opens that level in play', async () => {
  const code = lab('level 14\ncode\n')[1].code;
  const [decoded, grid] = lab(`decode ${code}\ngrid\n`);
  const page = await phonePage(shared.browser);
  await page.goto(`${shared.server.base}index.html?fresh=1&script=level_code.script#level=${code}`, { waitUntil: 'load' });
  const [report] = await untilReports(page, 1, 120);
  assert.equal(report.shooterTotal, decoded.shooters);
  assert.equal(report.starsTotal, decoded.stars);
  assert.deepEqual(report.rows, grid.rows);
  await page.close();
});

test('a bad level code is told and the game starts as usual', async () => {
  const page = await phonePage(shared.browser);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await page.goto(`${shared.server.base}index.html#level=B%25`, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  assert.ok(lines.some((line) => line.includes('bad --level: the level code holds "%"')), lines.join('\n'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

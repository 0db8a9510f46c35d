// Lighthouse 12's mobile scores of the page as scripts/web.sh serves it (scripts/web-serve.py
// on build/web): performance, accessibility and best practices, each with the audits that
// fell short. Lighthouse runs Debian's chromium headless; it is installed for this benchmark
// alone, into build/web-bench (the tests never need it).
//
//   scripts/web.sh build; then
//   node bench/web_lighthouse.mjs [FOLDER]    (default build/web; JSON report in build/web-bench)
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const VERSION = '12.2.3';
const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const folder = path.resolve(process.argv[2] || path.join(sourceDir, 'build/web'));
const tools = path.join(sourceDir, 'build/web-bench');
const lighthouse = path.join(tools, 'node_modules/.bin/lighthouse');

if (!fs.existsSync(path.join(folder, 'index.html'))) {
  console.error(`web_lighthouse: no page in ${folder}: build it with scripts/web.sh build`);
  process.exit(2);
}
const installed = path.join(tools, 'node_modules/lighthouse/package.json');
if (!fs.existsSync(installed) || JSON.parse(fs.readFileSync(installed, 'utf8')).version !== VERSION) {
  fs.mkdirSync(tools, { recursive: true });
  if (!fs.existsSync(path.join(tools, 'package.json'))) fs.writeFileSync(path.join(tools, 'package.json'), '{"private":true}\n');
  execFileSync('npm', ['i', '-E', `lighthouse@${VERSION}`, '--no-audit', '--no-fund', '--loglevel=error'], { cwd: tools, stdio: 'inherit' });
}
let chromium = null;
for (const name of ['chromium', 'chromium-browser']) {
  try {
    chromium = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    break;
  } catch {
    // not this one
  }
}
if (!chromium) {
  console.error('web_lighthouse: chromium not found on PATH: scripts/install-deps.sh --test installs it');
  process.exit(2);
}

const server = spawn('python3', [path.join(sourceDir, 'scripts/web-serve.py'), '--port', '0', folder],
  { stdio: ['ignore', 'pipe', 'ignore'] });
const base = await new Promise((resolve, reject) => {
  server.once('exit', (code) => reject(new Error(`web-serve.py ended with ${code}`)));
  readline.createInterface({ input: server.stdout }).on('line', (line) => {
    const m = /on (http:\/\/\S+\/)/.exec(line);
    if (m) resolve(m[1]);
  });
});
const report = path.join(tools, 'lighthouse.json');
try {
  // No GPU here: WebGL runs on SwiftShader, as in the browser tests.
  const flags = ['--headless=new', '--disable-gpu', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  // This chromium is newer than Lighthouse 12 knows: a run now and then finds no start of the
  // navigation in its trace, and Lighthouse itself says to run it again.
  for (let attempt = 1; ; ++attempt) {
    const code = await new Promise((resolve) => {
      const run = spawn(lighthouse, [base, '--quiet', '--output=json', `--output-path=${report}`,
        '--only-categories=performance,accessibility,best-practices', `--chrome-flags=${flags.join(' ')}`],
      { stdio: 'inherit', env: { ...process.env, CHROME_PATH: chromium } });
      run.once('exit', resolve);
    });
    if (code === 0) break;
    if (attempt === 3) throw new Error(`lighthouse ended with ${code} three times`);
  }
} finally {
  server.kill();
}

const result = JSON.parse(fs.readFileSync(report, 'utf8'));
const goals = { performance: 90, accessibility: 95, 'best-practices': 100 };
for (const [id, goal] of Object.entries(goals)) {
  const category = result.categories[id];
  const score = Math.round(category.score * 100);
  console.log(`${category.title}: ${score} (goal ${goal})`);
  for (const ref of category.auditRefs) {
    const audit = result.audits[ref.id];
    if (ref.weight > 0 && audit.score !== null && audit.score < 0.9) {
      console.log(`  ${audit.title}${audit.displayValue ? ': ' + audit.displayValue : ''} (score ${audit.score})`);
    }
  }
}
for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index']) {
  console.log(`${result.audits[id].title}: ${result.audits[id].displayValue}`);
}

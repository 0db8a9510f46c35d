// The page's data packages (web/pack.py) and the names the built page gives its files: each
// big file is named by its digest, so an update that changes a level changes the name of the
// levels package alone and a returning player downloads only that.
//
//   scripts/web-test.sh (runs no browser)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { pageFiles, sourceDir, webDir } from './page.mjs';

const packer = path.join(sourceDir, 'web/pack.py');

// A small tree as the build packs it: art with a note and a source folder that stay out,
// levels, catalogs and a font at a path of its own.
function fixture() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'hexpop-pack-'));
  const files = {
    'assets/Sprites/ball.svg': '<svg/>',
    'assets/ART.md': 'notes',
    'assets/source/ball.py': 'print()',
    'assets/levels/001.level': 'level one',
    'assets/levels/002.level': 'level two',
    'locale/de.mo': 'Katalog',
    'font.ttf': 'glyphs',
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  return root;
}

function pack(root) {
  const out = path.join(root, 'out');
  execFileSync('python3', [packer, out, path.join(out, 'packages.txt'),
    '--exclude', '*/assets/source', '--exclude', '*/assets/levels', '--exclude', '*.md',
    '--package', 'art', `${root}/assets@/hexpop/assets`, `${root}/font.ttf@/usr/share/fonts/font.ttf`,
    '--package', 'levels', `${root}/assets/levels@/hexpop/assets/levels`,
    '--package', 'texts', `${root}/locale@/hexpop/locale`]);
  const listed = fs.readFileSync(path.join(out, 'packages.txt'), 'utf8').trim().split('\n').map((line) => line.split(' '));
  return { out, listed, names: listed.map(([file]) => file) };
}

// The files of a package as web/pre.js reads them: [path, text] in order.
function unpack(file) {
  const body = fs.readFileSync(file);
  const length = body.readUInt32LE(0);
  let at = 4 + length;
  return JSON.parse(body.subarray(4, at).toString()).map(([name, size]) => {
    const text = body.subarray(at, at + size).toString();
    at += size;
    return [name, text];
  });
}

test('each package holds its files at the game\'s paths, and nothing excluded', () => {
  const root = fixture();
  const { out, listed } = pack(root);
  assert.deepEqual(listed.map(([file]) => file.replace(/\.[0-9a-f]{16}\.data$/, '')), ['art', 'levels', 'texts']);
  for (const [file, size] of listed) assert.equal(fs.statSync(path.join(out, file)).size, Number(size), file);
  assert.deepEqual(listed.map(([file]) => unpack(path.join(out, file))), [
    [['/hexpop/assets/Sprites/ball.svg', '<svg/>'], ['/usr/share/fonts/font.ttf', 'glyphs']],
    [['/hexpop/assets/levels/001.level', 'level one'], ['/hexpop/assets/levels/002.level', 'level two']],
    [['/hexpop/locale/de.mo', 'Katalog']],
  ]);
  fs.rmSync(root, { recursive: true });
});

test('a changed level renames the levels package alone, and its old copy goes', () => {
  const root = fixture();
  const before = pack(root);
  fs.writeFileSync(path.join(before.out, `${before.names[1]}.br`), 'compressed');
  // Packing the same files again names them the same.
  assert.deepEqual(pack(root).names, before.names);
  fs.writeFileSync(path.join(root, 'assets/levels/002.level'), 'level two, easier');
  const after = pack(root);
  assert.equal(after.names[0], before.names[0]);
  assert.notEqual(after.names[1], before.names[1]);
  assert.equal(after.names[2], before.names[2]);
  assert.deepEqual(fs.readdirSync(after.out).sort(), [...after.names, 'packages.txt'].sort());
  fs.rmSync(root, { recursive: true });
});

test('the packer refuses bad arguments with one line and status 2', () => {
  const root = fixture();
  const cases = [
    [[], /usage/],
    [['--package', 'art', `${root}/nothing@/hexpop`], /no such file or folder/],
    [['--package', 'Art!', `${root}/assets@/hexpop`], /bad package name/],
    [['--package', 'art', `${root}/assets`], /is not SOURCE@\/PATH/],
    [[`${root}/assets@/hexpop`], /before any --package/],
    [['--exclude'], /needs a value/],
  ];
  for (const [rest, message] of cases) {
    const args = rest.length ? [path.join(root, 'out'), path.join(root, 'list'), ...rest] : [];
    const run = spawnSync('python3', [packer, ...args], { encoding: 'utf8' });
    assert.equal(run.status, 2, rest.join(' '));
    assert.match(run.stderr, message, rest.join(' '));
    assert.equal(run.stderr.trim().split('\n').length, 1, run.stderr);
  }
  assert.equal(fs.existsSync(path.join(root, 'list')), false);
  fs.rmSync(root, { recursive: true });
});

test('the built page names its code and data by their digest, and the offline cache lists them', () => {
  const files = pageFiles();
  const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8');
  const named = [files.js, files.wasm, ...files.data.map((item) => item.file)];
  assert.deepEqual(files.data.map((item) => item.file.replace(/\..*/, '')), ['art', 'levels', 'texts']);
  for (const file of named) {
    const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(webDir, file))).digest('hex');
    assert.equal(/\.([0-9a-f]{16})\.[a-z]+$/.exec(file)[1], digest.slice(0, 16), file);
    assert.ok(worker.includes(`'${file}'`), `sw.js does not list ${file}`);
  }
  for (const { file, size } of files.data) assert.equal(fs.statSync(path.join(webDir, file)).size, size, file);
});

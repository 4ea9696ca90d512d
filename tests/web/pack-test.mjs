// The packer of the page's folder (app/web/pack.mjs) on a small program of its own: the
// names it gives the program's files, what the page and the offline copy list, and what a
// second build leaves of the first.
//
//   node tests/web/pack-test.mjs
//
// Prints one line per check and "N passed, N failed"; exits 1 on any failure.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { pack } from '../../app/web/pack.mjs';

const results = [];
function check(name, ok, detail = '') {
  results.push(Boolean(ok));
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tube-runner-pack-'));
const program = path.join(work, 'program');
const page = path.join(work, 'page');
fs.mkdirSync(program);
const config = path.join(work, 'remote-config.json');
const icons = new URL('../../packaging/linux/icons', import.meta.url).pathname;

function build(wasm, configText) {
  fs.writeFileSync(path.join(program, 'tube-runner.js'), 'console.log("the program");\n'.repeat(200));
  fs.writeFileSync(path.join(program, 'tube-runner.wasm'), wasm);
  fs.writeFileSync(path.join(program, 'tube-runner.data'), Buffer.alloc(50000, 7));
  fs.writeFileSync(config, configText);
  return pack(program, icons, page, { file: config, name: 'remote-config.json' });
}
const filesOf = (html) => JSON.parse(html.match(/files: (\{[^}]*\})/)[1]);
const workerFiles = (worker) => JSON.parse(worker.match(/const files = (\[[^\]]*\]);/)[1]);

try {
  const first = build(Buffer.alloc(40000, 1), '{"a": 1}');
  const html = fs.readFileSync(path.join(page, 'index.html'), 'utf8');
  const named = filesOf(html);
  check('the program\'s files get the hash of their content in their names, and exist',
        Object.entries(named).every(([name, hashed]) => new RegExp(`^${name.replace('.', '\\.[0-9a-f]{10}\\.')}$`).test(hashed) &&
          fs.existsSync(path.join(page, hashed))), JSON.stringify(named));
  check('the page carries its build\'s name and nothing left to fill in',
        html.includes(`content="${first.build}"`) && !/@[A-Z_]+@/.test(html), first.build);
  const worker = fs.readFileSync(path.join(page, 'sw.js'), 'utf8');
  const kept = workerFiles(worker);
  check('the offline copy keeps the page, the program and the configuration, but no compressed copy or large icon',
        kept[0] === 'index.html' && Object.values(named).every((name) => kept.includes(name)) && kept.includes('remote-config.json') &&
        !kept.some((name) => /\.(br|gz)$/.test(name) || /icon-512/.test(name)) && worker.includes(`'${first.build}'`),
        kept.join(' '));
  const wasm = path.join(page, named['tube-runner.wasm']);
  check('beside a file that compresses are its brotli and gzip copies, which decompress to it',
        zlib.brotliDecompressSync(fs.readFileSync(wasm + '.br')).equals(fs.readFileSync(wasm)) &&
        zlib.gunzipSync(fs.readFileSync(wasm + '.gz')).equals(fs.readFileSync(wasm)));
  check('a PNG gets no compressed copies', !fs.readdirSync(path.join(page, 'icons')).some((name) => /\.(br|gz)$/.test(name)));
  const manifest = JSON.parse(fs.readFileSync(path.join(page, 'manifest.webmanifest'), 'utf8'));
  check('every icon the manifest names is in the folder, the maskable one among them',
        manifest.icons.every((icon) => fs.existsSync(path.join(page, icon.src))) && manifest.icons.some((icon) => icon.purpose === 'maskable'));

  const same = build(Buffer.alloc(40000, 1), '{"a": 1}');
  check('the same program packed again is the same build', same.build === first.build);

  const second = build(Buffer.alloc(40000, 2), '{"a": 2}');
  const secondNamed = filesOf(fs.readFileSync(path.join(page, 'index.html'), 'utf8'));
  check('a changed program is a new build with a new name for the changed file only',
        second.build !== first.build && secondNamed['tube-runner.wasm'] !== named['tube-runner.wasm'] &&
        secondNamed['tube-runner.js'] === named['tube-runner.js']);
  check('the earlier build\'s file and its copies are gone from the folder',
        !fs.existsSync(wasm) && !fs.existsSync(wasm + '.br') && !fs.existsSync(wasm + '.gz'));
  const onlyConfig = build(Buffer.alloc(40000, 2), '{"a": 3}');
  check('a changed remote configuration alone is a new build too (the offline copy must take it)', onlyConfig.build !== second.build);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

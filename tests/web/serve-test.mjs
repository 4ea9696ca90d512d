// The page's server (app/web/serve.mjs) on a small folder of its own: which copy it sends
// for which Accept-Encoding, its caching headers, 304 answers, and what it refuses.
//
//   node tests/web/serve-test.mjs
//
// Prints one line per check and "N passed, N failed"; exits 1 on any failure.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import { chooseVariant, servePage } from '../../app/web/serve.mjs';

const results = [];
function check(name, ok, detail = '') {
  results.push(Boolean(ok));
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
}

// A page folder: a hashed program file with both compressed copies, one with a gzip copy
// only, and a page without a hash.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tube-runner-serve-'));
const write = (name, text) => fs.writeFileSync(path.join(folder, name), text);
write('index.html', '<!doctype html><p>page</p>');
write('game.0123456789.wasm', 'wasm bytes');
write('game.0123456789.wasm.br', 'brotli bytes');
write('game.0123456789.wasm.gz', 'gzip bytes');
write('only-gzip.json', '{"a": 1}');
write('only-gzip.json.gz', 'gzip json');
fs.mkdirSync(path.join(folder, 'icons'));
write('icons/icon.abcdef0123.png', 'png');

// ---- Which copy for which Accept-Encoding
const exists = (file) => fs.existsSync(file);
const wasm = path.join(folder, 'game.0123456789.wasm');
for (const [accept, wanted] of [
  ['gzip, deflate, br', 'br'],
  ['gzip', 'gzip'],
  ['br;q=0.5, gzip', 'gzip'],
  ['br;q=0, gzip;q=0', null],
  ['*', 'br'],
  ['*, br;q=0', 'gzip'],
  ['identity', null],
  ['', null],
  [undefined, null],
  ['BR', 'br'],
]) {
  const chosen = chooseVariant(wasm, accept, exists);
  check(`Accept-Encoding "${accept}" gets ${wanted || 'the file itself'}`, chosen.encoding === wanted, `got ${chosen.encoding}`);
}
check('a file without a brotli copy gets its gzip one', chooseVariant(path.join(folder, 'only-gzip.json'), 'br, gzip', exists).encoding === 'gzip');

// ---- Over HTTP
const server = await servePage(folder);
function get(name, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port: server.port, path: '/' + name, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks).toString() }));
    });
    request.on('error', reject);
    request.end();
  });
}

try {
  const br = await get('game.0123456789.wasm', { 'Accept-Encoding': 'gzip, br' });
  check('the brotli copy goes with Content-Encoding, its length and the wasm type',
        br.status === 200 && br.body === 'brotli bytes' && br.headers['content-encoding'] === 'br' &&
        br.headers['content-length'] === String('brotli bytes'.length) && br.headers['content-type'] === 'application/wasm' &&
        br.headers.vary === 'Accept-Encoding', JSON.stringify(br.headers));
  check('a hashed name is immutable for a year', br.headers['cache-control'] === 'public, max-age=31536000, immutable');
  const plain = await get('game.0123456789.wasm');
  check('without Accept-Encoding the file goes as it is', plain.body === 'wasm bytes' && !plain.headers['content-encoding']);
  check('the copies of one file have different ETags', plain.headers.etag && plain.headers.etag !== br.headers.etag,
        `${plain.headers.etag} / ${br.headers.etag}`);

  const page = await get('', { 'Accept-Encoding': 'br' });
  check('the folder\'s address is its index.html, asked for again each time (no-cache) with ETag and Last-Modified',
        page.status === 200 && page.body.includes('page') && page.headers['cache-control'] === 'no-cache' &&
        page.headers.etag && page.headers['last-modified'], JSON.stringify(page.headers));
  const again = await get('index.html', { 'If-None-Match': page.headers.etag });
  check('a browser that has the page gets 304 with no body', again.status === 304 && again.body === '' && again.headers.etag === page.headers.etag);
  const stale = await get('index.html', { 'If-None-Match': '"something-else"', 'If-Modified-Since': page.headers['last-modified'] });
  check('an ETag that does not match wins over If-Modified-Since', stale.status === 200);
  const since = await get('index.html', { 'If-Modified-Since': page.headers['last-modified'] });
  check('If-Modified-Since alone at the file\'s time gets 304', since.status === 304);
  const before = await get('index.html', { 'If-Modified-Since': new Date(0).toUTCString() });
  check('If-Modified-Since before the file\'s time gets the file', before.status === 200);
  const otherCopy = await get('game.0123456789.wasm', { 'Accept-Encoding': 'gzip', 'If-None-Match': br.headers.etag });
  check('the brotli copy\'s ETag does not validate the gzip copy', otherCopy.status === 200 && otherCopy.body === 'gzip bytes');

  const head = await get('icons/icon.abcdef0123.png', {}, 'HEAD');
  check('HEAD answers the headers only', head.status === 200 && head.body === '' && head.headers['content-type'] === 'image/png' &&
        head.headers['cache-control'].includes('immutable'));
  for (const [what, name, method, status] of [
    ['a missing file', 'nothing.js', 'GET', 404],
    ['a way out of the folder', '..%2f..%2fetc%2fpasswd', 'GET', 403],
    ['a broken address', '%E0%A4%A', 'GET', 400],
    ['a POST', 'index.html', 'POST', 405],
  ]) {
    const answer = await get(name, {}, method);
    check(`${what} is refused with ${status}`, answer.status === status, `got ${answer.status}`);
  }
  check('the bytes sent are counted', server.transferred() > 0, `${server.transferred()} bytes`);
} finally {
  await server.close();
  fs.rmSync(folder, { recursive: true, force: true });
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

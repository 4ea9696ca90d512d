// Serves the page's folder over HTTP on 127.0.0.1, as a web server for the game should:
//   - the content types a page of WebAssembly needs (application/wasm lets the browser
//     compile while it downloads);
//   - the brotli or gzip copy that app/web/pack.mjs made beside a file, when the browser
//     accepts that encoding (Content-Encoding, Vary: Accept-Encoding);
//   - ETag and Last-Modified, and 304 Not Modified to a request that has the file already;
//   - names with a content hash (tube-runner.<hash>.wasm) as immutable for a year; every
//     other file (index.html, sw.js, the manifest, the remote configuration) as no-cache:
//     kept, but asked for again (a 304 when unchanged).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ico': 'image/x-icon', '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};
const hashedName = /\.[0-9a-f]{10}\.[a-z]+$/;

// The encodings the request accepts, with their weights: "gzip, br;q=0.5" -> {gzip: 1, br: 0.5}.
export function acceptedEncodings(header) {
  const accepted = {};
  for (const part of String(header || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const weight = q ? Number(q.slice(2)) : 1;
    accepted[name] = Number.isFinite(weight) ? weight : 0;
  }
  return accepted;
}

// Which copy of `file` to send: { file, encoding } (encoding null for the file itself).
export function chooseVariant(file, acceptEncoding, exists = fs.existsSync) {
  const accepted = acceptedEncodings(acceptEncoding);
  const weight = (name) => accepted[name] ?? (name !== 'identity' ? accepted['*'] ?? 0 : 1);
  const choices = [['br', '.br'], ['gzip', '.gz']]
    .filter(([name, suffix]) => weight(name) > 0 && exists(file + suffix))
    .sort((a, b) => weight(b[0]) - weight(a[0]));
  return choices.length ? { file: file + choices[0][1], encoding: choices[0][0] } : { file, encoding: null };
}

// Whether the request's If-None-Match (or, without one, If-Modified-Since) names what we have.
function notModified(request, etag, modified) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) return match.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag || tag.trim() === '*');
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return Number.isFinite(since) && Math.floor(modified / 1000) * 1000 <= since;
}

// Resolves to { url, port, close(), transferred() } once the server listens; transferred()
// is the bytes sent to browsers so far, headers included (the measurements read it).
export function servePage(folder, port = 0) {
  const root = path.resolve(folder);
  let sent = 0;
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep) || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(request.method === 'GET' || request.method === 'HEAD' ? 403 : 405).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const variant = chooseVariant(file, request.headers['accept-encoding']);
      const size = variant.encoding ? fs.statSync(variant.file).size : stat.size;
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${variant.encoding ? '-' + variant.encoding : ''}"`;
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': hashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'ETag': etag,
        'Last-Modified': stat.mtime.toUTCString(),
        'Vary': 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (notModified(request, etag, stat.mtimeMs)) {
        response.writeHead(304, headers).end();
        return;
      }
      if (variant.encoding) headers['Content-Encoding'] = variant.encoding;
      headers['Content-Length'] = size;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(variant.file).pipe(response);
    });
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      sent += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const listening = server.address().port;
      resolve({
        url: `http://127.0.0.1:${listening}/`,
        port: listening,
        transferred: () => sent + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0),
        // Stops at once, open connections too (a browser's kept-alive ones would keep it up).
        close: () => new Promise((done) => {
          server.close(() => done());
          server.closeAllConnections();
        }),
      });
    });
  });
}

// As a program: `node app/web/serve.mjs FOLDER [PORT]` serves FOLDER until stopped
// (scripts/play --web; a free port when none is given).
if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = '0'] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`serve: there is no page in "${folder}"`);
    process.exit(1);
  }
  const { url } = await servePage(folder, Number(port));
  console.log(`The game is at ${url} (Ctrl+C stops serving it)`);
}

// The page's figures, as README.md gives them, on a phone-sized page (390 x 844 CSS
// pixels at device scale 3, touch) in headless Chromium:
//   - the bytes sent over the network (headers included, counted on the wire between the
//     browser and the server) on a first visit from a cold cache (including what the
//     offline copy fetches as it installs) and on a repeat visit in the same browser;
//   - the times from the start of the page's load to the game's first frame, to its first
//     frame with the menu and to the menu taking a tap (the loading screen gone);
//   - the frames on the menu and in a run, at full speed and with the CPU slowed down 4x as
//     on a mid-range phone: the median and 95th percentile time between frames, and the
//     share of the time the page's main thread is busy.
// Each visit is in a fresh browser profile; the times are the medians of LOADS visits.
//
//   node tests/web/measure.mjs PAGE_FOLDER NPM_FOLDER [CHROMIUM] [LOADS]
//
// For a machine with two cores: taskset -c 0,1 node tests/web/measure.mjs ...
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchChromium } from './chromium.mjs';
import { servePage } from '../../app/web/serve.mjs';

export const phonePage = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Bytes of the page's own files (not their compressed copies), as they are and gzipped:
// { files, gzipped, each: { name: { files, gzipped } } }.
export function downloadSize(folder) {
  const size = { files: 0, gzipped: 0, each: {} };
  const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? walk(path.join(dir, entry.name)) : [path.relative(folder, path.join(dir, entry.name))]);
  for (const name of walk(folder).sort()) {
    if (/\.(br|gz)$/.test(name)) continue;
    const data = fs.readFileSync(path.join(folder, name));
    const one = { files: data.length, gzipped: zlib.gzipSync(data, { level: 6 }).length };
    size.each[name] = one;
    size.files += one.files;
    size.gzipped += one.gzipped;
  }
  return size;
}

// A TCP relay in front of `port` that counts the bytes going to the browser.
export function countingRelay(port) {
  let bytes = 0;
  const sockets = new Set();
  const relay = net.createServer((client) => {
    const upstream = net.connect(port, '127.0.0.1');
    sockets.add(client).add(upstream);
    upstream.on('data', (chunk) => { bytes += chunk.length; });
    client.pipe(upstream);
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); };
    client.on('error', end).on('close', end);
    upstream.on('error', end).on('close', end);
  });
  return new Promise((resolve) => relay.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${relay.address().port}/`,
    bytes: () => bytes,
    close: () => { for (const socket of sockets) socket.destroy(); relay.close(); },
  })));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

async function waitForMenu(page) {
  await page.waitForFunction(() => window.tubeRunner && (window.tubeRunner.menuReadyMs !== null || window.tubeRunner.state === 'stopped'),
                             { timeout: 120000, polling: 100 });
  const times = await page.evaluate(() => ({ ...window.tubeRunner }));
  if (times.state !== 'running') throw new Error('the game stopped before its menu came up');
  return times;
}

// Waits until the network has been quiet for a second (the offline copy's install).
async function settle(relay) {
  let last = relay.bytes(), quietSince = Date.now();
  while (Date.now() - quietSince < 1000) {
    await sleep(100);
    if (relay.bytes() !== last) {
      last = relay.bytes();
      quietSince = Date.now();
    }
  }
}

async function offlineCopyReady(page) {
  return page.evaluate(() => ('serviceWorker' in navigator && navigator.serviceWorker.getRegistration()
    .then((r) => Boolean(r && r.active && !r.installing)) || false));
}

// The time between frames (median, 95th percentile) over `ms` and the main thread's busy share.
async function frameFigures(page, session, ms) {
  const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metric();
  const intervals = await page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const end = performance.now() + ms;
    const frame = (now) => {
      times.push(now);
      if (now < end) requestAnimationFrame(frame);
      else resolve(times.slice(1).map((t, i) => t - times[i]));
    };
    requestAnimationFrame(frame);
  }), ms);
  const after = await metric();
  intervals.sort((a, b) => a - b);
  const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
  return { median: at(0.5), p95: at(0.95), busy: (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp) };
}

async function tapObject(page, name) {
  const found = await page.evaluate((name) => {
    const object = window.tubeRunner.inspect(name);
    const canvas = document.getElementById('canvas'), r = canvas.getBoundingClientRect();
    if (!object || !object.shown) return null;
    const cx = object.rect.x + object.rect.width / 2, cy = object.rect.y + object.rect.height / 2;
    return { x: r.left + (cx * r.width) / canvas.width, y: r.top + r.height - (cy * r.height) / canvas.height };
  }, name);
  if (!found) throw new Error(`${name} is not on screen`);
  await page.touchscreen.tap(found.x, found.y);
}

async function visit(browser, relay, loads) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phonePage);
  const start = relay.bytes();
  await page.goto(relay.url, { waitUntil: 'load' });
  const times = await waitForMenu(page);
  await settle(relay);
  const first = relay.bytes() - start;
  const offline = await offlineCopyReady(page);
  await page.close();
  const again = await context.newPage();
  await again.setViewport(phonePage);
  const repeatStart = relay.bytes();
  await again.goto(relay.url, { waitUntil: 'load' });
  await waitForMenu(again);
  await settle(relay);
  const repeat = relay.bytes() - repeatStart;
  if (!loads.framesMeasured) {
    loads.framesMeasured = true;
    const session = await again.createCDPSession();
    await session.send('Performance.enable');
    const figures = {};
    for (const rate of [1, 4]) {
      await session.send('Emulation.setCPUThrottlingRate', { rate });
      await sleep(500);
      figures[`menu ${rate}x`] = await frameFigures(again, session, 4000);
    }
    await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await again.evaluate(() => window.tubeRunner.game().menuReady);
    // The daily gift may be up on a first start: it goes first.
    const gift = await again.evaluate(() => window.tubeRunner.inspect('CollectButton'));
    if (gift && gift.shown) {
      await sleep(700);
      await tapObject(again, 'CollectButton');
      await sleep(1500);
    }
    await tapObject(again, 'PlayButton');
    await again.waitForFunction(() => window.tubeRunner.game().run?.state === 'playing', { timeout: 10000 });
    for (const rate of [1, 4]) {
      await session.send('Emulation.setCPUThrottlingRate', { rate });
      await sleep(500);
      figures[`run ${rate}x`] = await frameFigures(again, session, 3000);
    }
    await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    loads.frames = figures;
  }
  await context.close();
  return { times, first, repeat, offline };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [pageFolder, npmFolder, chromium = '/usr/bin/chromium', loads = '3'] = process.argv.slice(2);
  if (!pageFolder || !npmFolder) {
    console.error('usage: measure.mjs PAGE_FOLDER NPM_FOLDER [CHROMIUM] [LOADS]');
    process.exit(2);
  }
  const size = downloadSize(pageFolder);
  console.log(`files: ${megabytes(size.files)}, ${megabytes(size.gzipped)} gzipped`);
  for (const [name, one] of Object.entries(size.each))
    if (one.files > 20000) console.log(`  ${name}: ${megabytes(one.files)}, ${megabytes(one.gzipped)} gzipped`);
  const server = await servePage(pageFolder);
  const relay = await countingRelay(Number(new URL(server.url).port));
  const { browser, close } = await launchChromium(npmFolder, chromium, null);
  try {
    const state = {};
    const runs = [];
    for (let i = 0; i < Number(loads); ++i) runs.push(await visit(browser, relay, state));
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    console.log(`transfer: first visit ${megabytes(median(runs.map((r) => r.first)))}, repeat visit ` +
                `${(median(runs.map((r) => r.repeat)) / 1e3).toFixed(1)} KB (medians of ${runs.length}); ` +
                `offline copy ${runs.every((r) => r.offline) ? 'installed' : 'none'}`);
    for (const [key, what] of [['firstFrameMs', 'first frame'], ['firstMenuFrameMs', 'first menu frame'],
                               ['menuReadyMs', 'the menu taking a tap']]) {
      const values = runs.map((r) => r.times[key]);
      console.log(`${what}: ${median(values)} ms (median of ${runs.length} cold loads, ${Math.min(...values)}–${Math.max(...values)} ms)`);
    }
    for (const [what, f] of Object.entries(state.frames))
      console.log(`frames, ${what}: median ${f.median.toFixed(1)} ms, 95th percentile ${f.p95.toFixed(1)} ms, main thread busy ${Math.round(f.busy * 100)} %`);
  } finally {
    await close();
    relay.close();
    await server.close();
  }
}

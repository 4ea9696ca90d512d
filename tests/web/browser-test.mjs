// The browser build in headless Chromium, driven by puppeteer-core: the page of build-web/
// is served on 127.0.0.1 and opened in a phone-sized window. It must load without a console
// error, draw real pixels (read back from a screenshot), and keep stored settings across a
// reload of the page.
//
//   node tests/web/browser-test.mjs PAGE_FOLDER NPM_FOLDER [CHROMIUM]
//
// NPM_FOLDER holds node_modules/puppeteer-core (scripts/build-web --tests installs it).
// Prints one line per check and "N passed, N failed"; exits 1 on any failure.

import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { decodePng } from './png.mjs';
import { servePage } from '../../app/web/serve.mjs';

const [pageFolder, npmFolder, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
if (!pageFolder || !npmFolder) {
  console.error('usage: browser-test.mjs PAGE_FOLDER NPM_FOLDER [CHROMIUM]');
  process.exit(2);
}
const puppeteer = createRequire(path.resolve(npmFolder, 'package.json'))('puppeteer-core');

// A phone held upright.
const viewport = { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const startTimeoutMs = 60000;

const results = [];
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
}

function chromiumArguments() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // No traffic of the browser's own: only the page's requests to 127.0.0.1.
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--disable-default-apps', '--no-default-browser-check',
    '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
  return args;
}

// Console errors, uncaught exceptions and failed requests of a page, for the checks.
function watch(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console error: ' + message.text());
  });
  page.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
  page.on('requestfailed', (request) => problems.push('request failed: ' + request.url()));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return problems;
}

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.tubeRunner && window.tubeRunner.state !== 'loading', { timeout: startTimeoutMs });
  return page.evaluate(() => ({ ...window.tubeRunner }));
}

// The canvas's box in the screenshot and what its pixels are: the engine's clear colour
// fills it opaquely (a canvas that was never drawn shows the page's own background).
async function readCanvasPixels(page) {
  const box = await page.$eval('#canvas', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { x: Math.round(r.left), y: Math.round(r.top), width: Math.round(r.width), height: Math.round(r.height),
             bufferWidth: canvas.width, bufferHeight: canvas.height };
  });
  const image = decodePng(await page.screenshot({ type: 'png' }));
  const pixel = (x, y) => Array.from(image.data.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 3));
  const colours = new Map();
  for (let y = box.y; y < box.y + box.height; y += 4)
    for (let x = box.x; x < box.x + box.width; x += 4) {
      const key = pixel(x, y).join(',');
      colours.set(key, (colours.get(key) || 0) + 1);
    }
  const outside = box.x > 0 ? pixel(0, 0) : null;
  return { box, colours, outside, image };
}

const server = await servePage(pageFolder);
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tube-runner-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, userDataDir, args: chromiumArguments(), defaultViewport: viewport,
});
try {
  const page = await browser.newPage();
  const problems = watch(page);

  // ---- The first load
  await page.goto(server.url, { waitUntil: 'load' });
  const first = await waitForFirstFrame(page);
  check('the game starts and draws its first frame', first.state === 'running', `state ${first.state}`);
  console.log(`first frame ${first.firstFrameMs} ms after the page began to load`);
  await new Promise((resolve) => setTimeout(resolve, 500));  // a few more frames

  const { box, colours, outside } = await readCanvasPixels(page);
  check('the canvas is a portrait column that fills the page\'s height',
        box.height === viewport.height && box.width <= viewport.width && box.width > 0 && box.bufferHeight > 0,
        `${box.width} x ${box.height} CSS pixels, ${box.bufferWidth} x ${box.bufferHeight} drawn`);
  const pageBackground = '17,17,17';
  const drawn = [...colours.keys()].filter((colour) => colour !== pageBackground);
  check('the canvas shows pixels the game drew (not the page\'s empty background)', drawn.length > 0,
        `${colours.size} colour(s) in the canvas: ${[...colours.keys()].slice(0, 4).join(' | ')}`);
  if (outside) check('the page around the column keeps its background', outside.join(',') === pageBackground, outside.join(','));

  // ---- Stored settings across a reload
  const token = `reload-${Date.now()}`;
  await page.evaluate(async (value) => {
    Module.ccall('tube_runner_set_stored_text', null, ['string', 'string'], ['webTest.token', value]);
    await Module.webStorage.saved();
  }, token);
  const persistent = await page.evaluate(() => Module.webStorage.persistent);
  check('the browser keeps the page\'s storage', persistent === true);
  await page.reload({ waitUntil: 'load' });
  const second = await waitForFirstFrame(page);
  check('the game starts again after a reload', second.state === 'running', `state ${second.state}`);
  const readBack = await page.evaluate(() => Module.ccall('tube_runner_stored_text', 'string', ['string'], ['webTest.token']));
  check('a stored setting survives the reload', readBack === token, `read "${readBack}"`);

  check('no console errors, uncaught exceptions or failed requests', problems.length === 0, problems.slice(0, 5).join('; '));
} catch (error) {
  check('the browser test ran to its end', false, error.message);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

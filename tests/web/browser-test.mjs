// The browser build in headless Chromium, driven by puppeteer-core: the page of build-web/
// is served on 127.0.0.1 (app/web/serve.mjs) and opened from a cold cache as a phone held
// upright (390 x 844 CSS pixels at device scale 3, touch), and the game is played as a
// person plays it, with taps, drags, the mouse and the keys:
//   - the page loads without a console error and the menu comes up; the server sends its
//     files compressed and once; the canvas has at most 1.5 pixels per CSS pixel;
//   - Chromium finds the page installable (its manifest, icons and offline copy);
//   - the menu is drawn: a screenshot shows the play button's green where the scene's layout
//     puts it and the test ad banner's dark strip at the bottom;
//   - the sound waits for the first tap and runs after it; that tap makes the page full
//     screen and asks for persistent storage;
//   - the daily gift is collected; a tap on play starts a run, which keeps the screen on; a
//     finger, the mouse and the arrow keys steer the ball; a hidden page pauses the run
//     (the screen may sleep) and its first frame back is one frame, not the time away;
//     drags go on until the score text changes; the run ends;
//   - after a reload of the page the menu shows the same coins and best score, and the
//     reload fetches next to nothing; with the server gone the page still plays (offline);
//   - a lost and restored WebGL context: the menu is drawn again;
//   - with the CPU slowed down 4x the game still takes taps and keys;
//   - the store page opens in a new tab; the quit pop-up's QUIT brings the menu back;
//   - a notch, rounded corners and a home bar (the browser's safe-area insets, emulated):
//     the game is told them, keeps every control of the menu out of them, and its picture
//     still fills the screen behind them;
//   - the canvas and the game's layout follow a taller phone and a landscape window;
//   - a second tab says that the game is open in another tab; its PLAY HERE stops the
//     first tab, which gives its store up, and the second plays with the same coins;
//   - a new build on the server: the open page goes on with its own build's files, the
//     new one installs beside it, and the next start runs the new build alone.
//
//   node tests/web/browser-test.mjs PAGE_FOLDER NPM_FOLDER [CHROMIUM]
//
// NPM_FOLDER holds node_modules/puppeteer-core (scripts/build-web --tests installs it).
// Prints one line per check, the page's start times and download size, and
// "N passed, N failed"; exits 1 on any failure.
//
// The page is asked what the game shows through window.tubeRunner (app/web/index.html) with
// plain DevTools evaluations: puppeteer's own evaluate counts as a user gesture, which would
// let the sound start before any tap.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchChromium } from './chromium.mjs';
import { downloadSize } from './measure.mjs';
import { pack } from '../../app/web/pack.mjs';
import { decodePng } from '../../app/web/png.mjs';
import { servePage } from '../../app/web/serve.mjs';

const [pageFolder, npmFolder, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
if (!pageFolder || !npmFolder) {
  console.error('usage: browser-test.mjs PAGE_FOLDER NPM_FOLDER [CHROMIUM]');
  process.exit(2);
}
const mainScene = JSON.parse(fs.readFileSync(new URL('../../content/scenes/Main.json', import.meta.url)));

// A phone held upright, a taller one with a denser screen, and a desktop's landscape window.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const tallPhone = { ...phone, width: 412, height: 915, deviceScaleFactor: 2 };
const landscape = { width: 1024, height: 640, deviceScaleFactor: 1, isMobile: false, hasTouch: true };
// The canvas's drawing buffer for a canvas of `width` x `height` CSS pixels: at most 1.5
// pixels per CSS pixel and 1600 in height, never fewer than one (platform/loop/WebPixelRatio.js).
function drawnSize(viewport, width = viewport.width, height = viewport.height) {
  const ratio = Math.min(viewport.deviceScaleFactor, Math.max(1, Math.min(1.5, 1600 / height)));
  return [Math.floor(width * ratio), Math.floor(height * ratio)];
}
const startTimeoutMs = 60000;
const pageBackground = [7, 3, 15];  // the game's night blue (app/web/pack.mjs)
const bannerColour = [0.12 * 255, 0.12 * 255, 0.18 * 255];  // the test ad network's banner

// ---- Checks

const results = [];
function check(name, ok, detail = '') {
  results.push(Boolean(ok));
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
  return Boolean(ok);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Console errors, uncaught exceptions and failed requests of a page, for the last check;
// the page's log lines and requests, for the others.
function watch(page) {
  const seen = { problems: [], log: [], requests: [] };
  page.on('console', (message) => {
    seen.log.push(message.text());
    // Chromium's own note when a frame kept the main thread longer than it waits for a
    // touch to be answered (software drawing of a phone-sized page, a slowed-down CPU):
    // it then counts the touch as one that cannot be cancelled. Nothing on the page scrolls.
    if (message.text().startsWith('Ignored attempt to cancel a touch')) return;
    if (message.type() === 'error') seen.problems.push(`console error: ${message.text()} (after check ${results.length})`);
  });
  page.on('pageerror', (error) => seen.problems.push('uncaught: ' + error.message));
  page.on('requestfailed', (request) => seen.problems.push('request failed: ' + request.url()));
  page.on('response', (response) => {
    seen.requests.push({ url: response.url(), status: response.status() });
    if (response.status() >= 400) seen.problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return seen;
}

// ---- Asking the page

// Evaluates `expression` in the page (awaiting a promise) and returns its value; no gesture.
async function ask(session, expression) {
  const reply = await session.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (reply.exceptionDetails) throw new Error(`${expression}: ${reply.exceptionDetails.exception?.description || reply.exceptionDetails.text}`);
  return reply.result.value;
}

// Polls `test` (an async function) until it returns something truthy; throws after `ms`.
async function until(what, test, ms = 10000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${ms} ms waiting for ${what}`);
    await sleep(50);
  }
}

// ---- Where things are

// The canvas on the page (CSS pixels) and its drawing buffer (device pixels, the game's screen).
function canvasBox(session) {
  return ask(session, `(() => {
    const canvas = document.getElementById('canvas'), r = canvas.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height, bufferWidth: canvas.width, bufferHeight: canvas.height };
  })()`);
}

// A point of the game's screen (pixels, origin bottom-left, y up) on the page (CSS pixels).
function onPage(box, x, y) {
  return { x: box.x + (x * box.width) / box.bufferWidth, y: box.y + box.height - (y * box.height) / box.bufferHeight };
}

// The screen rectangle (pixels, origin bottom-left) that the scene's layout gives the first
// object called `name` on a screen of `width` x `height`: the canvas scaler's scale, then
// each rect transform's anchors, pivot, size and position down to the object.
function placeInScene(scene, name, width, height) {
  function chainTo(objects, chain) {
    for (const object of objects) {
      const here = [...chain, object];
      if (object.name === name) return here;
      const found = chainTo(object.children || [], here);
      if (found) return found;
    }
    return null;
  }
  const chain = chainTo(scene.objects, []);
  if (!chain) throw new Error(`the scene has no ${name}`);
  const component = (object, type) => (object.components || []).find((c) => c.type === type);
  const scaler = component(chain[0], 'CanvasScaler');
  const reference = scaler.referenceResolution;
  const ratio = [width / reference[0], height / reference[1]];
  const scale = scaler.uiScaleMode === 0 ? scaler.scaleFactor ?? 1
    : scaler.screenMatchMode === 1 ? Math.min(...ratio)
    : scaler.screenMatchMode === 2 ? Math.max(...ratio)
    : 2 ** (Math.log2(ratio[0]) * (1 - scaler.matchWidthOrHeight) + Math.log2(ratio[1]) * scaler.matchWidthOrHeight);
  let rect = { x: 0, y: 0, width: width / scale, height: height / scale };
  for (const object of chain.slice(1)) {
    const t = component(object, 'RectTransform');
    const [minX, minY] = t.anchorMin ?? [0.5, 0.5], [maxX, maxY] = t.anchorMax ?? [0.5, 0.5];
    const [pivotX, pivotY] = t.pivot ?? [0.5, 0.5], [sizeX, sizeY] = t.sizeDelta ?? [100, 100];
    const [posX, posY] = t.anchoredPosition ?? [0, 0];
    const w = (maxX - minX) * rect.width + sizeX, h = (maxY - minY) * rect.height + sizeY;
    const px = rect.x + (minX + (maxX - minX) * pivotX) * rect.width + posX;
    const py = rect.y + (minY + (maxY - minY) * pivotY) * rect.height + posY;
    rect = { x: px - pivotX * w, y: py - pivotY * h, width: w, height: h };
  }
  return { x: rect.x * scale, y: rect.y * scale, width: rect.width * scale, height: rect.height * scale };
}

// ---- Pixels

async function screenshot(page, viewport) {
  const image = decodePng(await page.screenshot({ type: 'png' }));
  const scale = image.width / viewport.width;
  // The colour at a page point (CSS pixels).
  image.at = (x, y) => {
    const px = Math.min(image.width - 1, Math.max(0, Math.round(x * scale)));
    const py = Math.min(image.height - 1, Math.max(0, Math.round(y * scale)));
    const i = (py * image.width + px) * 4;
    return [image.data[i], image.data[i + 1], image.data[i + 2]];
  };
  return image;
}

const isGreen = ([r, g, b]) => g > 120 && g > r + 50 && g > b + 40;
const near = (colour, wanted, tolerance) => colour.every((c, i) => Math.abs(c - wanted[i]) <= tolerance);

// Samples a grid over the middle of a screen rectangle (fractions `from`..`to` of its size).
function sampleRect(image, box, rect, from = 0.1, to = 0.9, steps = 12) {
  const colours = [];
  for (let i = 0; i <= steps; ++i)
    for (let j = 0; j <= steps; ++j) {
      const fx = from + ((to - from) * i) / steps, fy = from + ((to - from) * j) / steps;
      const point = onPage(box, rect.x + rect.width * fx, rect.y + rect.height * fy);
      colours.push(image.at(point.x, point.y));
    }
  return colours;
}

// The play button is drawn where the scene's layout puts it: mostly green inside (its caption
// and icon are white), and not green just beside it.
async function checkPlayButton(page, session, viewport, label) {
  const box = await canvasBox(session);
  const place = placeInScene(mainScene, 'PlayButton', box.bufferWidth, box.bufferHeight);
  const reported = (await ask(session, `tubeRunner.inspect('PlayButton')`)).rect;
  check(`${label}: the game lays the play button out where the scene puts it`,
        ['x', 'y', 'width', 'height'].every((k) => Math.abs(reported[k] - place[k]) < 1.5),
        `scene ${fmtRect(place)}, game ${fmtRect(reported)}`);
  const image = await screenshot(page, viewport);
  const inside = sampleRect(image, box, place);
  const green = inside.filter(isGreen).length / inside.length;
  const besides = [-0.12, 1.12].map((fx) => {
    const point = onPage(box, place.x + place.width * fx, place.y + place.height / 2);
    return image.at(point.x, point.y);
  });
  check(`${label}: the play button's green is drawn there`, green > 0.5 && !besides.some(isGreen),
        `${Math.round(green * 100)}% green inside, beside it ${besides.map((c) => c.join(',')).join(' | ')}`);
  return { box, place, image };
}

const fmtRect = (r) => `${r.x.toFixed(1)},${r.y.toFixed(1)} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`;

// ---- Playing

async function tapAt(page, point) {
  await page.touchscreen.tap(point.x, point.y);
}

// Taps the centre of the game's object of that name (it must be on screen).
async function tap(page, session, name) {
  const object = await until(`${name} on screen`, () => ask(session, `tubeRunner.inspect(${JSON.stringify(name)})`).then((o) => o && o.shown && o));
  const box = await canvasBox(session);
  await tapAt(page, onPage(box, object.rect.x + object.rect.width / 2, object.rect.y + object.rect.height / 2));
}

async function fingerDrag(page, from, dx, steps = 10) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from.x + (dx * i) / steps, from.y);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
}

async function mouseDrag(page, from, dx, steps = 10) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(from.x + (dx * i) / steps, from.y);
    await sleep(16);
  }
  await page.mouse.up();
}

async function holdKey(page, key, ms) {
  await page.keyboard.down(key);
  await sleep(ms);
  await page.keyboard.up(key);
}

// How far an input turned the ball about the tube's axis, in degrees (+: the way a drag to
// the right turns it).
async function turnOf(session, input) {
  const angle = async () => (await ask(session, 'tubeRunner.game()')).run.ballAngle;
  const before = await angle();
  await input();
  await sleep(300);
  const turned = (await angle()) - before;
  return ((turned + 540) % 360) - 180;
}

const run = (session) => ask(session, 'tubeRunner.game()').then((game) => game.run);

// ---- The network

// Waits until the server has sent nothing for a second.
async function quiet(server) {
  let last = server.transferred(), since = Date.now();
  while (Date.now() - since < 1000) {
    await sleep(100);
    if (server.transferred() !== last) {
      last = server.transferred();
      since = Date.now();
    }
  }
}

// The bytes of the brotli copies of what the page loads to play (or of the file itself
// where it has none): what a first visit should cost.
function compressedSize(folder) {
  const files = JSON.parse(fs.readFileSync(`${folder}/index.html`, 'utf8').match(/files: (\{[^}]*\})/)[1]);
  let loaded = 0;
  for (const name of ['index.html', ...Object.values(files)])
    loaded += fs.existsSync(`${folder}/${name}.br`) ? fs.statSync(`${folder}/${name}.br`).size : fs.statSync(`${folder}/${name}`).size;
  return { loaded };
}

// ---- A second build

// Another build of the page in a folder of its own: the same program with its script
// changed by a comment, so that the script, the page and the offline copy get new names
// and a new build name, packed as scripts/build-web packs it.
function anotherBuild(folder) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tube-runner-build-b-'));
  const program = path.join(work, 'program');
  fs.mkdirSync(program);
  const files = JSON.parse(fs.readFileSync(`${folder}/index.html`, 'utf8').match(/files: (\{[^}]*\})/)[1]);
  for (const [plain, hashed] of Object.entries(files)) fs.copyFileSync(`${folder}/${hashed}`, path.join(program, plain));
  fs.appendFileSync(path.join(program, 'tube-runner.js'), '\n// the next build\n');
  const config = fs.existsSync(`${folder}/remote-config.json`) ? { file: `${folder}/remote-config.json`, name: 'remote-config.json' } : null;
  const page = path.join(work, 'page');
  const { build } = pack(program, new URL('../../packaging/linux/icons', import.meta.url).pathname, page, config);
  return { folder: page, build, remove: () => fs.rmSync(work, { recursive: true, force: true }) };
}

// ---- The test

let server = await servePage(pageFolder);
const chromiumRun = await launchChromium(npmFolder, chromium, phone);
const { browser } = chromiumRun;
try {
  const page = await browser.newPage();
  const seen = watch(page);
  const session = await page.createCDPSession();
  // New tabs are recorded instead of opened: the test reaches no address but its own.
  await page.evaluateOnNewDocument(() => {
    window.openedTabs = [];
    window.open = (url, target, features) => { window.openedTabs.push({ url, target, features }); return null; };
  });
  const game = () => ask(session, 'tubeRunner.game()');
  const inspect = (name) => ask(session, `tubeRunner.inspect(${JSON.stringify(name)})`);
  const menuReady = (what) => until(what, () => ask(session, 'tubeRunner.menuReadyMs !== null && tubeRunner.game().menuReady'), startTimeoutMs);

  await session.send('Browser.grantPermissions', { origin: server.url.replace(/\/$/, ''), permissions: ['wakeLockScreen'] });

  // ---- The first load: the menu
  await page.goto(server.url, { waitUntil: 'load' });
  await menuReady('the menu');
  // What the first visit sent: the page, and the offline copy as it installs (from the
  // browser's HTTP cache, so not the files again).
  const offlineCopy = await until('the offline copy', () => ask(session, `navigator.serviceWorker.getRegistration()
    .then((r) => Boolean(r && r.active && r.active.state === 'activated'))`), 30000).catch(() => false);
  await quiet(server);
  const firstVisit = server.transferred();
  const brotli = compressedSize(pageFolder);
  const times = await ask(session, '({ ...tubeRunner })');
  check('the game starts and shows its menu', times.state === 'running' && times.firstMenuFrameMs > 0, `state ${times.state}`);
  console.log(`first frame ${times.firstFrameMs} ms, first menu frame ${times.firstMenuFrameMs} ms, menu without the loading ` +
              `screen ${times.menuReadyMs} ms after the page began to load`);
  const size = downloadSize(pageFolder);
  console.log(`the page's files: ${(size.files / 1e6).toFixed(2)} MB, ${(brotli.loaded / 1e6).toFixed(2)} MB of them ` +
              `loaded by the page as brotli; the first visit sent ${(firstVisit / 1e6).toFixed(2)} MB`);
  check('the first visit gets the files compressed, each once, and installs the offline copy',
        offlineCopy && firstVisit < brotli.loaded * 1.05 + 50000,
        `${(firstVisit / 1e6).toFixed(2)} MB sent, the brotli copies ${(brotli.loaded / 1e6).toFixed(2)} MB`);
  const installability = await session.send('Page.getInstallabilityErrors');
  check('Chromium finds the page installable', installability.installabilityErrors.length === 0,
        installability.installabilityErrors.map((e) => e.errorId).join(', '));
  const manifest = JSON.parse(await ask(session, `fetch('manifest.webmanifest').then((r) => r.text())`));
  check('the manifest names the game, runs it full screen upright and has a maskable icon',
        manifest.name === 'Tube Runner' && manifest.display === 'fullscreen' && manifest.orientation === 'portrait' &&
        manifest.icons.some((i) => i.purpose === 'maskable') && manifest.icons.some((i) => i.sizes === '512x512'),
        `display ${manifest.display}, ${manifest.icons.length} icons`);

  const box = await canvasBox(session);
  const [drawnWidth, drawnHeight] = drawnSize(phone);
  check('the canvas fills the page held upright, drawn at 1.5 pixels per CSS pixel',
        box.x === 0 && box.y === 0 && box.width === phone.width && box.height === phone.height &&
        box.bufferWidth === drawnWidth && box.bufferHeight === drawnHeight,
        `${box.width} x ${box.height} CSS pixels at ${box.x},${box.y}, ${box.bufferWidth} x ${box.bufferHeight} drawn`);
  const banner = await until('the test ad banner', () => inspect('Test Ad Banner').then((o) => o && o.shown && o));
  const { image } = await checkPlayButton(page, session, phone, 'the menu');
  const colours = new Set(sampleRect(image, box, { x: 0, y: 0, width: box.bufferWidth, height: box.bufferHeight }, 0, 1, 40).map((c) => c.join(',')));
  check('the menu is a real picture, not a blank canvas', colours.size > 50, `${colours.size} colours in a 41 x 41 grid`);
  const strip = [0.04, 0.5, 0.96].map((fx) => {
    const point = onPage(box, banner.rect.x + banner.rect.width * fx, banner.rect.y + banner.rect.height * 0.15);
    return image.at(point.x, point.y);
  });
  const aboveStrip = onPage(box, banner.rect.x + banner.rect.width * 0.04, banner.rect.y + banner.rect.height + 6);
  check('the banner is a dark strip along the bottom of the screen',
        banner.rect.y < 1 && Math.abs(banner.rect.x * 2 + banner.rect.width - box.bufferWidth) < 2 &&
        strip.every((c) => near(c, bannerColour, 6)) && !near(image.at(aboveStrip.x, aboveStrip.y), bannerColour, 6),
        `${fmtRect(banner.rect)}, colours ${strip.map((c) => c.join(',')).join(' | ')}`);
  const configuration = seen.requests.find((r) => new URL(r.url).pathname.endsWith('/remote-config.json'));
  check('the remote configuration is fetched from beside the page and read',
        configuration && configuration.status === 200 && seen.log.some((line) => line.includes('playStore_version read')),
        configuration ? `HTTP ${configuration.status}` : 'no request');

  // ---- Sound at the first tap; the daily gift
  const soundBefore = await ask(session, 'tubeRunner.audio()');
  await tap(page, session, 'GiftButton');
  const soundAfter = await until('the sound', () => ask(session, "tubeRunner.audio() === 'running' && 'running'"), 3000).catch(() => 'suspended');
  check('the sound waits for the first tap and starts with it', soundBefore === 'suspended' && soundAfter === 'running',
        `before ${soundBefore}, after ${soundAfter}`);
  const afterTap = await until('full screen', () => ask(session, `document.fullscreenElement !== null && tubeRunner.persisted !== null &&
    ({ fullscreen: true, persisted: tubeRunner.persisted })`), 3000).catch(() => ({ fullscreen: false }));
  check('the first tap on a phone makes the page full screen and asks to keep the storage', afterTap.fullscreen,
        `persisted ${afterTap.persisted}`);
  // The rest of the test measures the page at its own size.
  await ask(session, 'document.fullscreenElement ? document.exitFullscreen() : null');
  await until('the page back from full screen', () => canvasBox(session).then((b) => b.width === phone.width && b.height === phone.height), 5000);
  await until('the daily gift', () => inspect('CollectButton').then((o) => o && o.shown));
  await sleep(600);  // its show animation
  const gift = Number((await inspect('GiftCoins')).text);
  await tap(page, session, 'CollectButton');
  const coinsFromGift = await until('the gift\'s coins', () => game().then((g) => g.coins > 0 && g.coins));
  check('the daily gift gives its coins', coinsFromGift === gift && gift > 0, `gift ${gift}, coins ${coinsFromGift}`);
  await until('the gift panel to close', () => inspect('DailyReward').then((o) => !o.shown));
  await menuReady('the menu after the gift');
  await sleep(300);

  // ---- A run
  await tap(page, session, 'PlayButton');
  await until('the run', () => run(session).then((r) => r.state === 'playing'), 3000);
  check('a tap on play starts a run', true);
  const middle = onPage(await canvasBox(session), box.bufferWidth / 2, box.bufferHeight * 0.4);
  const turns = {
    // Short drags: a turn past half the tube would read as one the other way.
    finger: await turnOf(session, () => fingerDrag(page, middle, 40)),
    mouse: await turnOf(session, () => mouseDrag(page, middle, 40)),
    right: await turnOf(session, () => holdKey(page, 'ArrowRight', 250)),
    left: await turnOf(session, () => holdKey(page, 'ArrowLeft', 250)),
  };
  check('a finger, the mouse and the arrow keys steer the ball',
        turns.finger > 5 && turns.mouse > 5 && turns.right > 5 && turns.left < -5,
        Object.entries(turns).map(([k, v]) => `${k} ${v.toFixed(1)}°`).join(', '));
  check('the screen is kept on during the run', await until('the wake lock', () => ask(session, 'tubeRunner.keptAwake'), 3000).catch(() => false));

  // ---- A hidden page (another app in front): the run pauses, as on a lost focus
  // The first frame after the page is back is timed where it runs: a callback of the same
  // animation frame, queued after the game's.
  await ask(session, `document.addEventListener('visibilitychange', function back() {
    if (document.hidden) return;
    document.removeEventListener('visibilitychange', back);
    requestAnimationFrame(() => { window.firstFrameBack = tubeRunner.game().frameTime; });
  })`);
  const front = await browser.newPage();
  await front.bringToFront();
  await sleep(1500);
  const hidden = await ask(session, `({ hidden: document.hidden, run: tubeRunner.game().run, awake: tubeRunner.keptAwake })`);
  await page.bringToFront();
  await front.close();
  const frameBack = await until('the first frame back', () => ask(session, 'window.firstFrameBack'), 5000).catch(() => null);
  check('a hidden page pauses the run through the pause button and lets the screen sleep',
        hidden.hidden && hidden.run.state === 'playing' && hidden.run.paused && !hidden.awake &&
        (await inspect('Paused')).shown, `paused ${hidden.run.paused}, kept awake ${hidden.awake}`);
  check('the first frame after the page is back is one frame, not the time it was away', frameBack !== null && frameBack < 0.05,
        `${frameBack === null ? 'none' : (frameBack * 1000).toFixed(1) + ' ms'} of game time, after 1.5 s away`);
  await tap(page, session, 'ResumeButton');  // the player goes on
  await until('the run going on', () => run(session).then((r) => !r.paused), 3000);
  let drags = 0;
  const scored = await until('a point', async () => {
    await fingerDrag(page, middle, drags++ % 2 ? -70 : 70);
    const score = await inspect('Score');
    return score.shown && score.text !== '0' && score.text;
  }, 30000).catch(() => null);
  check('drags go on until the score text changes', scored !== null, `score text "${scored}" after ${drags} drag(s)`);

  // Hands off: the obstacles end the run.
  const ended = await until('the end of the run', () => run(session).then((r) => r.state === 'gameOver' && r), 150000);
  const shownScore = await until('the game-over screen with the score', () => inspect('GameOverScore').then((o) =>
    o.shown && o.text === String(ended.score) && o.text), 4000).catch(() => inspect('GameOverScore').then((o) => o.text));
  const afterRun = await game();
  check('the run ends on the game-over screen with its score as the best',
        ended.score > 0 && shownScore === String(ended.score) && afterRun.bestScore === ended.score,
        `score ${ended.score}, shown "${shownScore}", best ${afterRun.bestScore}, coins ${afterRun.coins}`);
  check('the screen may sleep again after the run', await until('the wake lock to go', () => ask(session, '!tubeRunner.keptAwake'), 3000).catch(() => false));

  // ---- The same coins and best score after a reload
  await ask(session, 'Module.webStorage.saved()');
  check('the browser keeps the page\'s storage', await ask(session, 'Module.webStorage.persistent') === true);
  const beforeReload = server.transferred();
  await page.reload({ waitUntil: 'load' });
  await menuReady('the menu after the reload');
  await quiet(server);
  const repeatVisit = server.transferred() - beforeReload;
  check('a repeat visit fetches at most 100 KB (the offline copy has the files)', repeatVisit <= 100000,
        `${(repeatVisit / 1e3).toFixed(1)} KB sent`);
  const reloaded = await game();
  const best = (await inspect('BestScore')).text, coins = (await inspect('CoinCount')).text;
  check('after a reload the menu shows the same coins and best score',
        best === `BEST  ${ended.score}` && coins === String(afterRun.coins) &&
        reloaded.coins === afterRun.coins && reloaded.bestScore === ended.score,
        `"${best}", coins "${coins}"`);

  // ---- Offline: the server gone, the page plays from its offline copy
  await server.close();
  await page.reload({ waitUntil: 'load' });
  const offline = await menuReady('the menu offline').then(() => game()).catch((error) => ({ error: error.message }));
  check('with the server gone the page starts from its offline copy with the same coins',
        offline.menuReady && offline.coins === afterRun.coins, offline.error || `coins ${offline.coins}`);
  server = await servePage(pageFolder, server.port);
  await menuReady('the menu');

  // ---- Store pages and quitting
  await tap(page, session, 'RateButton');
  const tabs = await until('a new tab', () => ask(session, 'window.openedTabs.length > 0 && window.openedTabs'), 3000).catch(() => []);
  check('the store page opens in a new tab', tabs.length === 1 && /^https:\/\//.test(tabs[0].url) && tabs[0].target === '_blank',
        tabs.map((t) => `${t.url} ${t.target}`).join('; '));
  await tap(page, session, 'QuitButton');
  await until('the quit pop-up', () => inspect('YesButton').then((o) => o && o.shown));
  await sleep(600);  // its show animation
  await tap(page, session, 'YesButton');
  await until('the quit pop-up to go', () => inspect('QuitPopUp').then((o) => !o || !o.shown), 5000);
  await menuReady('the menu after quitting');
  const afterQuit = await ask(session, '({ state: tubeRunner.state, scene: tubeRunner.game().scene })');
  check('QUIT returns to the menu and the game keeps running', afterQuit.state === 'running' && afterQuit.scene === 'Main',
        `state ${afterQuit.state}, scene ${afterQuit.scene}`);
  // The menu's scene offers an interstitial as it starts, when one has loaded by then.
  await sleep(300);
  if ((await inspect('Test Interstitial'))?.shown) {
    await tap(page, session, 'Test Interstitial Close');
    await until('the interstitial to close', () => inspect('Test Interstitial').then((o) => !o.shown), 3000);
  }
  await sleep(300);
  await checkPlayButton(page, session, phone, 'the menu after quitting');

  // ---- The GPU taken away and given back
  await ask(session, `window.contextGone = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context'),
                      window.contextGone.loseContext()`);
  await sleep(500);
  const whileLost = await ask(session, `({ lost: document.getElementById('canvas').getContext('webgl2').isContextLost(), state: tubeRunner.state })`);
  await ask(session, 'window.contextGone.restoreContext()');
  await until('the context back', () => ask(session, `!document.getElementById('canvas').getContext('webgl2').isContextLost()`), 5000);
  await sleep(800);
  check('a lost WebGL context leaves the game running', whileLost.lost && whileLost.state === 'running' &&
        (await ask(session, 'tubeRunner.state')) === 'running', `lost ${whileLost.lost}, state ${whileLost.state}`);
  await checkPlayButton(page, session, phone, 'the menu after the context came back');

  // ---- A slow phone: the CPU slowed down 4x
  await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const slowFrames = await ask(session, `new Promise((resolve) => {
    const times = [], frame = (now) => { times.push(now); if (times.length < 30) requestAnimationFrame(frame);
      else resolve(times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b)[14]); };
    requestAnimationFrame(frame); })`);
  await tap(page, session, 'PlayButton');
  const slowRun = await until('a run on a slow CPU', () => run(session).then((r) => r.state === 'playing'), 10000).catch(() => false);
  const slowTurn = slowRun ? await turnOf(session, () => holdKey(page, 'ArrowRight', 400)) : 0;
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  check('with the CPU slowed down 4x the game takes a tap and a key', slowRun && slowTurn > 5,
        `median frame ${slowFrames.toFixed(0)} ms, turned ${slowTurn.toFixed(1)}°`);
  await until('the end of that run', () => run(session).then((r) => r.state === 'gameOver'), 150000);
  await page.reload({ waitUntil: 'load' });
  await menuReady('the menu after the slow run');
  await sleep(300);

  // ---- A notch, rounded corners and a home bar (the browser's safe-area insets)
  const notch = { top: 47, right: 0, bottom: 34, left: 0 };  // CSS pixels, as a phone with a notch reports them
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
  const told = await until('the game to be told the insets', () => ask(session, `tubeRunner.safeArea && tubeRunner.safeArea[0] > 0 &&
    tubeRunner.game().safeArea`), 5000).catch(() => null);
  const notchBox = await canvasBox(session);
  const pixels = notchBox.bufferHeight / notchBox.height;
  check('the game is told the screen\'s unsafe edges and lays its UI out within them',
        told && Math.abs(told.y - notch.bottom * pixels) < 1 && Math.abs(told.height - (notchBox.height - notch.top - notch.bottom) * pixels) < 1 &&
        told.x === 0 && told.width === notchBox.bufferWidth,
        told ? `safe area ${fmtRect(told)} of ${notchBox.bufferWidth} x ${notchBox.bufferHeight}` : 'not told');
  await sleep(300);
  const controls = ['PlayButton', 'ShopButton', 'SettingsButton', 'RateButton', 'GiftButton', 'QuitButton', 'Test Ad Banner'];
  const outside = [];
  for (const name of controls) {
    const object = await inspect(name);
    if (!object || !object.shown || !told) continue;
    const r = object.rect;
    if (r.y < told.y - 0.5 || r.y + r.height > told.y + told.height + 0.5 || r.x < told.x - 0.5 || r.x + r.width > told.x + told.width + 0.5)
      outside.push(`${name} ${fmtRect(r)}`);
  }
  const notched = await screenshot(page, phone);
  // The tube is drawn under the notch and the home bar: many colours there, not one.
  const under = new Set();
  for (let x = 5; x < phone.width; x += 8) for (const y of [3, 20, 40, phone.height - 4, phone.height - 25]) under.add(notched.at(x, y).join(','));
  check('no control of the menu lies under the notch or the home bar, and the picture fills the screen behind them',
        told && outside.length === 0 && under.size > 20, `${outside.join('; ') || 'all inside'}, ${under.size} colours in the edges`);
  if (process.env.TUBE_RUNNER_SCREENSHOTS) await page.screenshot({ path: `${process.env.TUBE_RUNNER_SCREENSHOTS}/menu-notch.png` });
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  const cleared = await until('the insets to go', () => ask(session, `tubeRunner.game().safeArea.y === 0 && tubeRunner.game().safeArea`), 5000).catch(() => null);
  check('without the insets the UI has the whole screen again', cleared && cleared.height === notchBox.bufferHeight,
        cleared ? fmtRect(cleared) : 'still inset');

  // ---- Other shapes of page
  await page.setViewport(tallPhone);
  const [tallWidth, tallHeight] = drawnSize(tallPhone);
  const tall = await until('the canvas to follow the taller phone', () => canvasBox(session).then((b) =>
    b.bufferWidth === tallWidth && b.bufferHeight === tallHeight && b), 5000).catch(() => null);
  const tallScreen = (await game()).screen;
  check('on a taller phone with a denser screen the canvas fills the page at 1.5 pixels per CSS pixel',
        tall && tall.width === tallPhone.width && tall.height === tallPhone.height &&
        tallScreen[0] === tallWidth && tallScreen[1] === tallHeight,
        tall ? `${tall.width} x ${tall.height} CSS pixels, the game's screen ${tallScreen.join(' x ')}` : 'the canvas kept its size');
  await sleep(300);
  await checkPlayButton(page, session, tallPhone, 'a taller phone');

  await page.setViewport(landscape);
  const column = await until('the canvas to follow the landscape window', () => canvasBox(session).then((b) =>
    b.bufferHeight === landscape.height && b), 5000).catch(() => null);
  const columnWidth = Math.floor((landscape.height * 9) / 16);
  check('in a landscape window the canvas is an upright column in the middle',
        column && Math.abs(column.width - columnWidth) <= 1 && column.height === landscape.height &&
        Math.abs(column.x - (landscape.width - column.width) / 2) <= 1,
        column ? `${column.width} x ${column.height} at ${column.x}` : 'the canvas kept its size');
  // Leaving a phone's emulation for a desktop window loads the page again: its menu comes
  // up behind the loading screen first.
  await menuReady('the menu in a landscape window');
  await sleep(300);
  const wide = await checkPlayButton(page, session, landscape, 'a landscape window');
  check('the page around the column keeps its background', near(wide.image.at(5, 5), pageBackground, 2), wide.image.at(5, 5).join(','));

  // ---- A second tab: one tab at a time plays on the browser's store
  const coinsInFirst = (await game()).coins;
  const second = await browser.newPage();
  await second.setViewport(phone);
  const secondSeen = watch(second);
  const secondSession = await second.createCDPSession();
  await second.goto(server.url, { waitUntil: 'load' });
  const waiting = await until('the second tab\'s message', () => ask(secondSession, `tubeRunner.state === 'elsewhere' &&
    !document.getElementById('play-here').hidden && document.getElementById('message').textContent`), 10000).catch(() => null);
  check('a second tab says that the game is open in another tab and offers to play there',
        waiting === 'The game is open in another tab.' && (await ask(session, 'tubeRunner.state')) === 'running', `"${waiting}"`);
  await second.click('#play-here');
  await until('the menu in the second tab', () => ask(secondSession, 'tubeRunner.menuReadyMs !== null && tubeRunner.game().menuReady'), startTimeoutMs)
    .catch(() => null);
  const first = await ask(session, `({ state: tubeRunner.state, message: document.getElementById('message').textContent,
    offer: !document.getElementById('play-here').hidden })`);
  const inSecond = await ask(secondSession, 'tubeRunner.state === "running" && tubeRunner.game().coins');
  check('PLAY HERE stops the first tab, which gives its store up, and the second plays with its coins',
        first.state === 'elsewhere' && first.offer && first.message === 'The game is now open in another tab.' && inSecond === coinsInFirst,
        `first tab ${first.state} "${first.message}", coins ${coinsInFirst} there, ${inSecond} here`);
  await second.screenshot({ path: process.env.TUBE_RUNNER_SCREENSHOTS ? `${process.env.TUBE_RUNNER_SCREENSHOTS}/second-tab.png` : undefined });
  await page.screenshot({ path: process.env.TUBE_RUNNER_SCREENSHOTS ? `${process.env.TUBE_RUNNER_SCREENSHOTS}/first-tab-given-up.png` : undefined });
  await second.close();

  check('no console errors, uncaught exceptions or failed requests', seen.problems.length === 0 && secondSeen.problems.length === 0,
        [...seen.problems, ...secondSeen.problems].slice(0, 5).join('; '));

  // ---- A browser that refuses storage, as private browsing may
  const privateContext = await browser.createBrowserContext();
  const privatePage = await privateContext.newPage();
  await privatePage.setViewport(phone);
  const privateSeen = watch(privatePage);
  const privateSession = await privatePage.createCDPSession();
  await privatePage.evaluateOnNewDocument(() => {
    indexedDB.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
  });
  await privatePage.goto(server.url, { waitUntil: 'load' });
  await until('the menu without storage', () => ask(privateSession, 'tubeRunner.menuReadyMs !== null'), startTimeoutMs);
  const persistent = await ask(privateSession, 'Module.webStorage.persistent');
  check('without storage the game runs from memory and says so in the console',
        persistent === false && privateSeen.log.some((line) => line.includes('refuses to store data')) && privateSeen.problems.length === 0,
        privateSeen.problems.slice(0, 3).join('; '));
  await privateContext.close();

  // ---- A new build: it takes over at the next start, never under a running game
  const nextBuild = anotherBuild(pageFolder);
  const updateContext = await browser.createBrowserContext();
  let buildServer = await servePage(pageFolder);
  try {
    const buildPage = await updateContext.newPage();
    await buildPage.setViewport(phone);
    const buildSeen = watch(buildPage);
    const buildSession = await buildPage.createCDPSession();
    const buildAsk = (expression) => ask(buildSession, expression);
    await buildPage.goto(buildServer.url, { waitUntil: 'load' });
    await until('the menu of build A', () => buildAsk('tubeRunner.menuReadyMs !== null && tubeRunner.game().menuReady'), startTimeoutMs);
    await until('build A\'s offline copy', () => buildAsk(`navigator.serviceWorker.getRegistration()
      .then((r) => Boolean(r && r.active && r.active.state === 'activated' && navigator.serviceWorker.controller))`), 30000);
    const buildA = await buildAsk('({ build: tubeRunner.build, files: tubeRunner.files })');
    // The server now has build B only, at the same address.
    await buildServer.close();
    buildServer = await servePage(nextBuild.folder, buildServer.port);
    // The browser's own check of sw.js, as at a start or every day.
    const waitingWorker = await buildAsk(`navigator.serviceWorker.getRegistration().then((r) => r.update().then(() => r))
      .then((r) => new Promise((resolve) => {
        const done = () => { if (r.waiting) resolve(true); };
        if (r.installing) r.installing.addEventListener('statechange', done);
        done();
        setTimeout(() => resolve(Boolean(r.waiting)), 20000);
      }))`);
    // The open page goes on with build A: its script still comes whole from A's copy
    // (the server no longer has it), and a run starts.
    const stillA = await buildAsk(`fetch(tubeRunner.files['tube-runner.js']).then((r) => r.text()).then((text) => ({
      build: tubeRunner.build, state: tubeRunner.state, scriptOfA: !text.includes('the next build'), menu: tubeRunner.game().menuReady }))`);
    await tap(buildPage, buildSession, 'PlayButton');
    const runOnA = await until('a run on build A', () => buildAsk('tubeRunner.game().run.state === "playing"'), 5000).catch(() => false);
    check('with a new build on the server the open page keeps playing its own build, and the new one waits installed',
          waitingWorker && stillA.build === buildA.build && stillA.state === 'running' && stillA.scriptOfA && runOnA,
          `waiting ${waitingWorker}, build ${stillA.build}, its script whole ${stillA.scriptOfA}, a run ${runOnA}`);
    // The next start: build B before anything of the game loads, none of A's files.
    await buildPage.reload({ waitUntil: 'load' });
    // (The page loads once more when the new build takes over: a question may meet the old one going.)
    await until('the menu of build B', () => buildAsk(`tubeRunner.build === ${JSON.stringify(nextBuild.build)} &&
      tubeRunner.menuReadyMs !== null && tubeRunner.game().menuReady`).catch(() => false), startTimeoutMs).catch(() => null);
    const started = await buildAsk(`({ build: tubeRunner.build, files: tubeRunner.files, state: tubeRunner.state,
      loaded: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.split('/').pop()).filter((n) => n.startsWith('tube-runner.')) })`);
    const cacheNames = await buildAsk('caches.keys()');
    const filesOfB = Object.values(started.files);
    check('the next start runs the new build alone: its files only, the old copy gone',
          started.build === nextBuild.build && started.state === 'running' && started.files['tube-runner.js'] !== buildA.files['tube-runner.js'] &&
          started.loaded.length > 0 && started.loaded.every((name) => filesOfB.includes(name)) &&
          cacheNames.length === 1 && cacheNames[0] === `tube-runner-${nextBuild.build}` && buildSeen.problems.length === 0,
          `build ${started.build} (B ${nextBuild.build}), loaded ${started.loaded.join(' ')}, caches ${cacheNames.join(' ')}` +
          (buildSeen.problems.length ? `; ${buildSeen.problems.slice(0, 3).join('; ')}` : ''));
  } finally {
    await updateContext.close();
    await buildServer.close();
    nextBuild.remove();
  }
} catch (error) {
  check('the browser test ran to its end', false, error.message);
} finally {
  await chromiumRun.close();
  await server.close();
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

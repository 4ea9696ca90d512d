// The page's download and start, as README.md gives them: the gzipped size of the page's
// files, and over several loads in fresh browser profiles (nothing cached) the median times
// from the start of the page's load to the game's first frame, to its first frame with the
// menu, and to the menu with the loading screen gone.
//
//   node tests/web/measure.mjs PAGE_FOLDER NPM_FOLDER [CHROMIUM] [LOADS]
//
// For a machine with two cores: taskset -c 0,1 node tests/web/measure.mjs ...
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchChromium } from './chromium.mjs';
import { servePage } from '../../app/web/serve.mjs';

// Bytes of the page's files, as they are and gzipped (as a server sends them compressed):
// { files, gzipped, each: { name: { files, gzipped } } }.
export function downloadSize(folder) {
  const size = { files: 0, gzipped: 0, each: {} };
  for (const name of fs.readdirSync(folder).sort()) {
    const data = fs.readFileSync(path.join(folder, name));
    const one = { files: data.length, gzipped: zlib.gzipSync(data, { level: 6 }).length };
    size.each[name] = one;
    size.files += one.files;
    size.gzipped += one.gzipped;
  }
  return size;
}

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

async function measureStart(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.tubeRunner.menuReadyMs !== null || window.tubeRunner.state === 'stopped',
                             { timeout: 60000, polling: 100 });
  const times = await page.evaluate(() => ({ ...window.tubeRunner }));
  await context.close();
  if (times.state !== 'running') throw new Error('the game stopped before its menu came up');
  return times;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [pageFolder, npmFolder, chromium = '/usr/bin/chromium', loads = '5'] = process.argv.slice(2);
  if (!pageFolder || !npmFolder) {
    console.error('usage: measure.mjs PAGE_FOLDER NPM_FOLDER [CHROMIUM] [LOADS]');
    process.exit(2);
  }
  const size = downloadSize(pageFolder);
  console.log(`download: ${megabytes(size.gzipped)} gzipped, ${megabytes(size.files)} as files`);
  for (const [name, one] of Object.entries(size.each))
    console.log(`  ${name}: ${megabytes(one.gzipped)} gzipped, ${megabytes(one.files)}`);
  const server = await servePage(pageFolder);
  const { browser, close } = await launchChromium(npmFolder, chromium, null);
  try {
    const runs = [];
    for (let i = 0; i < Number(loads); ++i) runs.push(await measureStart(browser, server.url));
    const median = (key) => runs.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(runs.length / 2)];
    const range = (key) => `${Math.min(...runs.map((r) => r[key]))}–${Math.max(...runs.map((r) => r[key]))}`;
    for (const [key, what] of [['firstFrameMs', 'first frame'], ['firstMenuFrameMs', 'first menu frame'],
                               ['menuReadyMs', 'menu without the loading screen']])
      console.log(`${what}: ${median(key)} ms (median of ${runs.length} loads, ${range(key)} ms)`);
  } finally {
    await close();
    server.close();
  }
}

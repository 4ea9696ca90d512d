// Headless Chromium for the browser's tests and measurements: Debian's chromium driven by
// puppeteer-core from NPM_FOLDER (scripts/build-web --tests installs it), drawing with its
// software rasteriser, reaching no address but the page's own server.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

function chromiumArguments() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // No traffic of the browser's own: only the page's requests to 127.0.0.1.
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--disable-default-apps', '--no-default-browser-check',
    // A desktop Chromium's own rule: no sound before the page's first gesture.
    '--autoplay-policy=document-user-activation-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
  return args;
}

// Resolves to { browser, close() }; close() also removes the browser's profile folder.
export async function launchChromium(npmFolder, executablePath, viewport) {
  const puppeteer = createRequire(path.resolve(npmFolder, 'package.json'))('puppeteer-core');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tube-runner-chromium-'));
  const browser = await puppeteer.launch({
    executablePath, headless: true, userDataDir, args: chromiumArguments(), defaultViewport: viewport,
    ignoreDefaultArgs: ['--mute-audio'],  // a muted tab may start its sound at once
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

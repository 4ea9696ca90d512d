// Makes the page's folder from the game's browser build (scripts/build-web runs it):
//   - the program's files get their content's hash in their names (tube-runner.<hash>.js,
//     .wasm, .data), so that a server may let browsers keep them for good; index.html
//     names them (window.tubeRunnerFiles) and carries the build's name;
//   - the icons of the home screen and the tab, made from the desktop's icons: the 128,
//     256 and 512 px ones, a maskable one (the icon inside the safe circle on the game's
//     background), an apple-touch-icon and favicon.ico;
//   - manifest.webmanifest (the installed app) and sw.js (the offline copy, app/web/sw.js)
//     with the build's name and files;
//   - beside every file that compresses, a brotli (.br) and a gzip (.gz) copy, made once
//     here at the strongest settings, for servers that send them as they are.
// Files of an earlier build are removed from the folder.
//
//   node app/web/pack.mjs PROGRAM_FOLDER ICON_FOLDER PAGE_FOLDER [CONFIG_FILE CONFIG_NAME]
//
// PROGRAM_FOLDER holds tube-runner.js, .wasm and .data; ICON_FOLDER the desktop's
// tube-runner-<size>.png; CONFIG_FILE is the shipped remote configuration, which the game
// fetches as CONFIG_NAME from beside the page (its name stays: a server may change it).
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { decodePng, encodePng, placeOnBackground, scaleSquare } from './png.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);

// The game's palette: the night blue behind the tube (the main scene's camera).
export const palette = { background: '#07030f', theme: '#07030f' };
const backgroundRgb = [0x07, 0x03, 0x0f];

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);
// A name with a hash, as the server and the offline copy recognise it.
export const hashedName = /\.[0-9a-f]{10}\./;
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.ico', '.svg', '.txt']);

function writeIfChanged(file, bytes) {
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) return;
  fs.writeFileSync(file, bytes);
}

// Writes `bytes` as `name` into the page's folder, with its compressed copies where they
// are smaller; returns the name.
function put(folder, name, bytes, written) {
  const file = path.join(folder, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  writeIfChanged(file, bytes);
  written.add(name);
  if (!compressible.has(path.extname(name))) return name;
  // Copies of an unchanged file are kept: brotli at its strongest takes seconds.
  const fresh = (copy) => fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= fs.statSync(file).mtimeMs;
  for (const [suffix, compress] of [
    ['.br', () => zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24 } })],
    ['.gz', () => zlib.gzipSync(bytes, { level: 9, memLevel: 9 })],
  ]) {
    const copy = file + suffix;
    if (!fresh(copy)) {
      const packed = compress();
      if (packed.length < bytes.length) fs.writeFileSync(copy, packed);
      else fs.rmSync(copy, { force: true });
    }
    if (fs.existsSync(copy)) written.add(name + suffix);
  }
  return name;
}

function putHashed(folder, base, extension, bytes, written) {
  return put(folder, `${base}.${hashOf(bytes)}${extension}`, bytes, written);
}

// favicon.ico holding PNG images (every browser reads PNG inside ICO).
function icoOf(pngs) {
  const header = Buffer.alloc(6 + 16 * pngs.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(pngs.length, 4);
  let offset = header.length;
  pngs.forEach(({ size, bytes }, i) => {
    const entry = 6 + 16 * i;
    header[entry] = size >= 256 ? 0 : size;
    header[entry + 1] = size >= 256 ? 0 : size;
    header.writeUInt16LE(1, entry + 4);    // colour planes
    header.writeUInt16LE(32, entry + 6);   // bits per pixel
    header.writeUInt32LE(bytes.length, entry + 8);
    header.writeUInt32LE(offset, entry + 12);
    offset += bytes.length;
  });
  return Buffer.concat([header, ...pngs.map((p) => p.bytes)]);
}

function makeIcons(iconFolder, folder, written) {
  const desktop = (size) => fs.readFileSync(path.join(iconFolder, `tube-runner-${size}.png`));
  const large = decodePng(desktop(512));
  const icons = {};
  for (const size of [128, 256, 512]) icons[size] = putHashed(folder, `icons/icon-${size}`, '.png', desktop(size), written);
  // A maskable icon is cut to any shape inside the circle of 80 % of its width: the
  // round icon fits in that circle, on the game's background.
  icons.maskable = putHashed(folder, 'icons/maskable-512', '.png', encodePng(placeOnBackground(large, 512, 0.76, backgroundRgb)), written);
  // The home screen icon of iOS has no transparency: the icon on the background, nearly full.
  icons.apple = putHashed(folder, 'icons/apple-touch-icon', '.png', encodePng(placeOnBackground(large, 180, 0.94, backgroundRgb)), written);
  put(folder, 'favicon.ico', icoOf([16, 32, 48].map((size) => ({ size, bytes: desktop(size) }))), written);
  icons.tab = putHashed(folder, 'icons/icon-32', '.png', desktop(32), written);
  // The 192 px icon that home screens ask for most, scaled from the large one.
  icons[192] = putHashed(folder, 'icons/icon-192', '.png', encodePng(scaleSquare(large, 192)), written);
  return icons;
}

function manifestOf(icons) {
  const icon = (name, size, purpose = 'any') => ({ src: name, sizes: `${size}x${size}`, type: 'image/png', purpose });
  return {
    name: 'Tube Runner',
    short_name: 'Tube Runner',
    description: 'Run along the inside of an endless tube: turn around it, collect coins, dodge the obstacles.',
    id: './',
    start_url: './',
    scope: './',
    display: 'fullscreen',
    display_override: ['fullscreen', 'standalone'],
    orientation: 'portrait',
    background_color: palette.background,
    theme_color: palette.theme,
    categories: ['games'],
    icons: [icon(icons[128], 128), icon(icons[192], 192), icon(icons[256], 256), icon(icons[512], 512),
            icon(icons.maskable, 512, 'maskable')],
  };
}

export function pack(programFolder, iconFolder, folder, remoteConfig = null) {
  fs.mkdirSync(folder, { recursive: true });
  const written = new Set();
  const program = {};
  for (const extension of ['.js', '.wasm', '.data'])
    program[`tube-runner${extension}`] = putHashed(folder, 'tube-runner', extension, fs.readFileSync(path.join(programFolder, `tube-runner${extension}`)), written);
  const icons = makeIcons(iconFolder, folder, written);
  put(folder, 'manifest.webmanifest', Buffer.from(JSON.stringify(manifestOf(icons), null, 2) + '\n'), written);
  if (remoteConfig) put(folder, remoteConfig.name, fs.readFileSync(remoteConfig.file), written);

  const template = fs.readFileSync(path.join(here, 'index.html'), 'utf8');
  // The build's name: the hash of every file, the page's template too.
  const build = hashOf(Buffer.concat([...written].sort().map((name) => Buffer.concat([
    Buffer.from(name + '\0'), fs.readFileSync(path.join(folder, name))])).concat([Buffer.from(template)])));
  const fill = (text, key, value) => {
    if (!text.includes(key)) throw new Error(`the page has no ${key} to fill in`);
    return text.split(key).join(value);
  };
  let page = fill(template, '@BUILD@', build);
  page = fill(page, '"@FILES@"', JSON.stringify(program));
  page = fill(page, '@ICON@', icons.tab);
  page = fill(page, '@APPLE_ICON@', icons.apple);
  page = fill(page, '@THEME@', palette.theme);
  put(folder, 'index.html', Buffer.from(page), written);

  // The offline copy: what the page loads to play, and the tab's icon; not the large
  // icons, which the browser fetches for itself when the game is installed.
  const cached = ['index.html', ...[...written].filter((name) =>
    name !== 'index.html' && !/\.(br|gz)$/.test(name) && (!name.startsWith('icons/') || name === icons.tab || name === icons.apple)).sort()];
  let worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8');
  worker = fill(worker, '@BUILD@', build);
  worker = fill(worker, "'@FILES@'", JSON.stringify(cached));
  worker = fill(worker, "'@FRESH@'", JSON.stringify(remoteConfig ? [remoteConfig.name] : []));
  put(folder, 'sw.js', Buffer.from(worker), written);

  // What an earlier build left.
  const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? walk(path.join(dir, entry.name)) : [path.relative(folder, path.join(dir, entry.name))]);
  for (const name of walk(folder)) if (!written.has(name)) fs.rmSync(path.join(folder, name));
  return { build, files: cached };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [programFolder, iconFolder, folder, configFile, configName] = process.argv.slice(2);
  if (!folder || (configFile && !configName)) {
    console.error('usage: pack.mjs PROGRAM_FOLDER ICON_FOLDER PAGE_FOLDER [CONFIG_FILE CONFIG_NAME]');
    process.exit(2);
  }
  const { build, files } = pack(programFolder, iconFolder, folder, configFile ? { file: configFile, name: configName } : null);
  console.log(`pack: build ${build}, ${files.length} files`);
}

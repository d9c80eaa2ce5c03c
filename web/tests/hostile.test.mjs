// The hostile media files of the bad-input table (tests/robustness/bad_inputs.sh), as
// VAELMOOR_WRITE_BAD_MEDIA_EXE writes them, in one tree: every image in Sprites/, every WAV in
// Sounds/ and Music/, every Ogg file in Music/. The desktop game (VAELMOOR_GAME_EXE, under a
// display) loads the tree and prints a line for each file it cannot load; the page, in Debian's
// Chromium, must print the same line for each file it refuses before the browser decodes it, and
// refuse at least the files the table names as refused from their headers. Files the game plays
// without a word get no line on either side. Paths are compared from "Assets/" on: the game names
// the folder beside its executable.
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const site = process.env.VAELMOOR_WEB_SITE;
const packExe = process.env.VAELMOOR_PACK_EXE;
const gameExe = process.env.VAELMOOR_GAME_EXE;
const writeBadMedia = process.env.VAELMOOR_WRITE_BAD_MEDIA_EXE;
const font = process.env.VAELMOOR_FONT;
if (!site || !packExe || !gameExe || !writeBadMedia || !font) {
  console.error('needs VAELMOOR_WEB_SITE, VAELMOOR_PACK_EXE, VAELMOOR_GAME_EXE, ' +
                'VAELMOOR_WRITE_BAD_MEDIA_EXE, VAELMOOR_FONT');
  process.exit(2);
}

// The table's cases refused from what their headers (or a PNG's data) claim.
const refused = [
  'Sprites/claims_16384_no_pixels.tga', 'Sprites/claims_16384_no_pixels.bmp',
  'Sprites/claims_16384_no_pixels.psd', 'Sprites/claims_16384_no_pixels.jpg',
  'Sprites/claims_16384_no_pixels.gif', 'Sprites/claims_16384_no_pixels.ppm',
  'Sprites/claims_16384_no_pixels.hdr', 'Sprites/png_40000x4.png',
  'Sprites/png_inflates_to_1400_mib.png', 'Sprites/png_cgbi_16384x65536.png',
  'Sprites/gif_screen_16384_image_1x1.gif', 'Sprites/jpeg_20000_scans.jpg',
  'Sounds/wav_rate_4294967295.wav', 'Music/wav_rate_4294967295.wav',
  'Sounds/wav_3_channels.wav', 'Music/wav_3_channels.wav',
];
// The table's files the game shows or plays without a word.
const quiet = [
  'Sprites/good.png', 'Sprites/good.jpg', 'Sprites/bmp_without_last_padding.bmp',
  'Sounds/good.wav', 'Music/good.ogg', 'Sounds/wav_800_khz.wav', 'Music/wav_1_mhz.wav',
];

const outDir = path.resolve('web-hostile');
rmSync(outDir, { recursive: true, force: true });
const media = path.join(outDir, 'media');
const assets = path.join(outDir, 'desktop', 'Assets');
mkdirSync(media, { recursive: true });
const run = (command, args) => {
  const result = spawnSync(command, args, { stdio: ['ignore', 'inherit', 'inherit'] });
  if (result.status !== 0) throw new Error(`${command} ${args.join(' ')}: status ${result.status}`);
};
run(writeBadMedia, [media, font]);
for (const folder of ['Sprites', 'Backgrounds', 'Sounds', 'Music', 'Fonts', 'Text', 'Scenes']) {
  mkdirSync(path.join(assets, folder), { recursive: true });
}
copyFileSync(path.join(media, 'loading.png'), path.join(assets, 'Backgrounds', 'loading.png'));
writeFileSync(path.join(assets, 'Scenes', 'main_menu.json'), '{"background": "", "music": ""}\n');
const imageExtensions = new Set(['.png', '.jpg', '.gif', '.bmp', '.tga', '.psd', '.ppm', '.hdr']);
for (const file of readdirSync(media)) {
  const extension = path.extname(file);
  const into = imageExtensions.has(extension) ? ['Sprites']
    : extension === '.wav' ? ['Sounds', 'Music'] : extension === '.ogg' ? ['Music'] : [];
  for (const folder of into) copyFileSync(path.join(media, file), path.join(assets, folder, file));
}

// "Failed to ... "<anything>/Assets/Kind/file" ..." with the path from Assets/ on, by file.
const byFile = (lines) => {
  const found = new Map();
  for (const line of lines) {
    const match = /^Failed to [^"]*"(?:.*\/)?(Assets\/[^"]*)"/.exec(line);
    if (match) found.set(match[1].slice('Assets/'.length), line.replace(/"(?:.*\/)?Assets\//, '"Assets/'));
  }
  return found;
};

// The desktop game beside the tree, until its first pass: it has loaded everything by then.
const desktopLines = await new Promise((resolve, reject) => {
  const game = path.join(outDir, 'desktop', 'vaelmoor');
  symlinkSync(path.resolve(gameExe), game);
  // Its trace line by line: a pipe would keep it in the buffer until the game ends.
  const child = spawn('stdbuf', ['-oL', game], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  const timer = setTimeout(() => child.kill('SIGKILL'), 60000);
  child.stdout.on('data', (data) => {
    out += data;
    if (out.includes('Application::Run()')) child.kill('SIGKILL');
  });
  child.stderr.on('data', (data) => { err += data; });
  child.on('error', reject);
  child.on('close', () => {
    clearTimeout(timer);
    if (!out.includes('Application::Run()')) {
      reject(new Error(`the desktop game did not reach its first pass:\n${out}\n${err}`));
    }
    resolve(err.split('\n'));
  });
});
const desktop = byFile(desktopLines);

const siteDir = path.join(outDir, 'site');
mkdirSync(siteDir);
for (const file of readdirSync(site)) copyFileSync(path.join(site, file), path.join(siteDir, file));
run(packExe, [assets, path.join(siteDir, 'assets.pack')]);
const server = await serve(siteDir);
const browser = await chromium.launch({
  executablePath: process.env.VAELMOOR_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox'],
});
const failures = [];
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const lines = [];
  page.on('console', (line) => lines.push(line.text()));
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => ['playing', 'error', 'over'].includes(document.body.dataset.state),
                             null, { timeout: 60000 });
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'playing') failures.push(`the page is ${state}, not playing: ${lines.join('\n')}`);
  const web = byFile(lines);
  for (const [file, line] of web) {
    if (desktop.get(file) !== line) {
      failures.push(`${file}: the page says\n    ${line}\n  the desktop\n    ${desktop.get(file)}`);
    } else {
      console.log(`refused as on the desktop: ${line}`);
    }
  }
  for (const file of refused) {
    if (!web.has(file)) failures.push(`${file}: not refused by the page (desktop: ${desktop.get(file)})`);
    if (!desktop.has(file)) failures.push(`${file}: the desktop game says nothing of it`);
  }
  for (const file of quiet) {
    if (web.has(file) || desktop.has(file)) {
      failures.push(`${file}: a line where the game plays it: ${web.get(file) || desktop.get(file)}`);
    }
  }
  for (const [file, line] of desktop) {
    if (!web.has(file)) console.log(`left to the browser's decoder: ${line}`);
  }
} finally {
  await browser.close();
  server.close();
}
for (const failure of failures) console.error(`FAIL ${failure}`);
process.exit(failures.length > 0 ? 1 : 0);

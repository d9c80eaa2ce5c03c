// A game's site (the web zip, unpacked) in Debian's Chromium, headless, twice: from a static
// server on 127.0.0.1 and opened from the disk (file://), where the page may not fetch. Each time
// the page is titled TITLE with a favicon that loads, reaches the main menu, whose canvas is
// MENU_SHOT (vaelmoor-shot's picture) at 0 pixels beyond 4 %, and a click at (X, Y) leads to the
// scene AFTER_SHOT shows, or, given "exit", ends the game. A served page loads none of the script
// files the disk needs; a page from the disk reads them. Writes the pictures into OUT_DIR.
// Usage: node play-site.mjs SITE_DIR TITLE MENU_SHOT X Y AFTER_SHOT|exit OUT_DIR
import { spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const [site, title, menuShot, x, y, after, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node play-site.mjs SITE_DIR TITLE MENU_SHOT X Y AFTER_SHOT|exit OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const faults = [];
const check = (condition, fault) => {
  if (!condition) faults.push(fault);
};

// Pixels of the canvas beyond 4 % from the picture SHOT (compare prints the count on its error
// stream), the canvas kept as NAME.png.
async function differing(page, shot, name) {
  const picture = path.join(outDir, `${name}.png`);
  const data = await page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
  writeFileSync(picture, Buffer.from(data.split(',')[1], 'base64'));
  const compared = spawnSync('compare', ['-metric', 'AE', '-fuzz', '4%', picture, shot,
                                         path.join(outDir, `${name}-diff.png`)]);
  return compared.stderr.toString().trim();
}

async function play(browser, mode, url) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const lines = [];
  const parts = [];
  page.on('console', (line) => lines.push(line.text()));
  page.on('request', (request) => {
    if (/\.\d+\.js$/.test(request.url())) parts.push(path.basename(new URL(request.url()).pathname));
  });
  try {
    const opened = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading' &&
                                     Number(document.body.dataset.frames || 0) > 0 ||
                                     document.body.dataset.state === 'error', null, { timeout: 30000 });
    const state = await page.evaluate(() => document.body.dataset.state);
    if (state !== 'playing') {
      faults.push(`${mode}: the page is ${state}, not playing: ${lines.join(' | ')}`);
      return;
    }
    console.log(`${mode}: main menu after ${Date.now() - opened} ms`);
    const pageTitle = await page.title();
    check(pageTitle === title, `${mode}: the page's title is "${pageTitle}", not "${title}"`);
    const icon = await page.evaluate(() => new Promise((resolve) => {
      const link = document.querySelector('link[rel~="icon"]');
      if (!link) {
        resolve('no favicon link');
        return;
      }
      const image = new Image();
      image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
      image.onerror = () => resolve(`${link.href} does not load`);
      image.src = link.href;
    }));
    check(/^\d+x\d+$/.test(icon), `${mode}: favicon: ${icon}`);
    const menu = await differing(page, menuShot, `${mode}-main_menu`);
    console.log(`${mode}: main menu: ${menu} pixels differ from vaelmoor-shot beyond 4 %`);
    check(menu === '0', `${mode}: the main menu differs from vaelmoor-shot in ${menu} pixels`);
    if (mode === 'served') {
      check(parts.length === 0, `served: the page loaded the disk's script files ${parts.join(' ')}`);
    } else {
      check(parts.includes('assets.pack.0.js') && parts.includes('vaelmoor.wasm.0.js'),
            `disk: the page did not read the pack and the module from their script files (${parts.join(' ')})`);
    }
    const frames = await page.evaluate(() => Number(document.body.dataset.frames));
    await page.mouse.move(Number(x), Number(y));
    await page.mouse.click(Number(x), Number(y));
    if (after === 'exit') {
      await page.waitForFunction(() => document.body.dataset.state !== 'playing', null,
                                 { timeout: 10000 }).catch(() => {});
      const ended = await page.evaluate(() => document.body.dataset.state);
      check(ended === 'over', `${mode}: after the click the page is ${ended}, not over`);
      console.log(`${mode}: the click ended the game`);
    } else {
      await page.waitForFunction((before) => Number(document.body.dataset.frames) > before + 1,
                                 frames, { timeout: 10000 }).catch(() => {});
      const scene = await differing(page, after, `${mode}-after-click`);
      console.log(`${mode}: after the click: ${scene} pixels differ from vaelmoor-shot beyond 4 %`);
      check(scene === '0', `${mode}: after the click the canvas differs from ${after} in ${scene} pixels`);
    }
  } finally {
    if (faults.length > 0) for (const line of lines) console.log(`  ${mode} console: ${line}`);
    await page.close();
  }
}

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: process.env.VAELMOOR_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
});
try {
  await play(browser, 'served', `${server.url}/index.html`);
  await play(browser, 'disk', pathToFileURL(path.join(path.resolve(site), 'index.html')).href);
} finally {
  await browser.close();
  server.close();
}
for (const fault of faults) console.error(`FAIL: ${fault}`);
process.exit(faults.length > 0 ? 1 : 0);

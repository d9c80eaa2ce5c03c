// The bundled game in Debian's Chromium, headless, from a static server on 127.0.0.1: the page
// reaches the main menu, with its workers and without, and its canvas is the picture vaelmoor-shot
// draws of the same scene; over a slow line, the loading picture and its bar come first.
// The site is the web build's (VAELMOOR_WEB_SITE) with the tree VAELMOOR_ASSETS packed beside it
// by VAELMOOR_PACK_EXE; the picture is VAELMOOR_SHOT_EXE's (it needs a display). Writes both
// pictures and the difference into web-menu/ under the working folder; exits 1 when more than 0
// pixels differ beyond 4 % (ImageMagick's compare).
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const site = process.env.VAELMOOR_WEB_SITE;
const packExe = process.env.VAELMOOR_PACK_EXE;
const shotExe = process.env.VAELMOOR_SHOT_EXE;
const assets = process.env.VAELMOOR_ASSETS;
if (!site || !packExe || !shotExe || !assets) {
  console.error('needs VAELMOOR_WEB_SITE, VAELMOOR_PACK_EXE, VAELMOOR_SHOT_EXE, VAELMOOR_ASSETS');
  process.exit(2);
}
const outDir = path.resolve('web-menu');
const siteDir = path.join(outDir, 'site');
rmSync(outDir, { recursive: true, force: true });
mkdirSync(siteDir, { recursive: true });
for (const file of readdirSync(site)) copyFileSync(path.join(site, file), path.join(siteDir, file));
const run = (command, args) => {
  const result = spawnSync(command, args, { stdio: ['ignore', 'inherit', 'inherit'] });
  if (result.status !== 0) throw new Error(`${command} ${args.join(' ')}: status ${result.status}`);
};
run(packExe, [assets, path.join(siteDir, 'assets.pack')]);
const shot = path.join(outDir, 'main_menu-shot.png');
run(shotExe, [assets, 'Scenes/main_menu', shot]);

const server = await serve(siteDir);
const browser = await chromium.launch({
  executablePath: process.env.VAELMOOR_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
});
let failed = false;
try {
  // As the page runs where it starts workers, and where it can start none (it then reads the pack
  // and judges the media itself).
  for (const [name, withoutWorkers] of [['main menu', false], ['main menu without workers', true]]) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    if (withoutWorkers) await page.addInitScript(() => delete window.Worker);
    const lines = [];
    page.on('console', (line) => lines.push(line.text()));
    const opened = Date.now();
    await page.goto(`${server.url}/index.html`);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading' &&
                                     Number(document.body.dataset.frames || 0) > 0 ||
                                     document.body.dataset.state === 'error', null, { timeout: 30000 });
    const menuMs = Date.now() - opened;
    const state = await page.evaluate(() => document.body.dataset.state);
    if (state !== 'playing') {
      throw new Error(`${name}: the page is ${state}, not playing: ${lines.join('\n')}`);
    }
    console.log(`${name} after ${menuMs} ms`);
    const picture = path.join(outDir, `${name.replaceAll(' ', '_')}.png`);
    // The canvas's own pixels, not the page's rendering of it.
    const data = await page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
    writeFileSync(picture, Buffer.from(data.split(',')[1], 'base64'));
    // compare prints the count on its error stream, and exits 1 when the pictures differ.
    const compared = spawnSync('compare', ['-metric', 'AE', '-fuzz', '4%', picture, shot,
                                           picture.replace(/\.png$/, '-diff.png')]);
    const differing = compared.stderr.toString();
    console.log(`${name}: ${differing.trim()} pixels differ from vaelmoor-shot beyond 4 %`);
    failed ||= differing.trim() !== '0';
    for (const line of lines) console.log(`  console: ${line}`);
    await page.close();
  }
  // Over a slow line: the loading picture with its bar, part filled, before the main menu.
  const slow = await serve(siteDir, { slow: 'assets.pack' });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    await page.goto(`${slow.url}/index.html`);
    await page.waitForFunction(() => {
      const bar = document.getElementById('progress');
      return !bar.hidden && /scaleX\(0\.[1-8]/.test(bar.firstElementChild.style.transform);
    }, null, { timeout: 30000 });
    const state = await page.evaluate(() => document.body.dataset.state);
    const picture = path.join(outDir, 'loading.png');
    const data = await page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
    writeFileSync(picture, Buffer.from(data.split(',')[1], 'base64'));
    const compared = spawnSync('compare', ['-metric', 'AE', '-fuzz', '4%', picture,
                                           path.join(assets, 'Backgrounds', 'loading.png'),
                                           path.join(outDir, 'loading-diff.png')]);
    const differing = compared.stderr.toString().trim();
    console.log(`loading, ${state}: ${differing} pixels differ from Backgrounds/loading.png beyond 4 %`);
    failed ||= state !== 'loading' || differing !== '0';
    await page.waitForFunction(() => Number(document.body.dataset.frames || 0) > 0, null,
                               { timeout: 60000 });
    const hidden = await page.evaluate(() => document.getElementById('progress').hidden);
    console.log(`then the main menu, the bar ${hidden ? 'gone' : 'still shown'}`);
    failed ||= !hidden;
    await page.close();
  } finally {
    slow.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);

// What the web tests share: a site of the web build with an asset tree packed beside it, served
// from 127.0.0.1, Debian's Chromium driving it, the canvas's own pixels, and ImageMagick's count
// of pixels differing beyond 4 % from a picture of the desktop's tools.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

// The environment CTest gives (web/CMakeLists.txt), each variable named once.
export function need(...names) {
  const missing = names.filter((name) => !process.env[name]);
  if (missing.length > 0) {
    console.error(`needs ${missing.join(', ')}`);
    process.exit(2);
  }
  return Object.fromEntries(names.map((name) => [name, process.env[name]]));
}

export function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: 'utf8', ...options });
  if (result.status !== 0 && !options.allowFailure) {
    throw new Error(`${command} ${args.join(' ')}: status ${result.status}\n${result.stderr}`);
  }
  return result;
}

// A fresh folder under the working folder.
export function freshDir(name) {
  const dir = path.resolve(name);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  return dir;
}

// The web build's site with assets packed into it, served; close() ends it.
export async function serveSite(dir, assets) {
  const { VAELMOOR_WEB_SITE: site, VAELMOOR_PACK_EXE: packExe } =
    need('VAELMOOR_WEB_SITE', 'VAELMOOR_PACK_EXE');
  mkdirSync(dir, { recursive: true });
  for (const file of readdirSync(site)) copyFileSync(path.join(site, file), path.join(dir, file));
  run(packExe, [assets, path.join(dir, 'assets.pack')]);
  return serve(dir);
}

// Browsers start audio only after a gesture; this one is told to hold to that.
export function launch() {
  return chromium.launch({
    executablePath: process.env.VAELMOOR_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
  });
}

// A page whose console lines are kept in lines, open on url until it plays or stops.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (line) => page.lines.push({ type: line.type(), text: line.text() }));
  await page.goto(url);
  await page.waitForFunction(() => ['playing', 'error', 'over'].includes(document.body.dataset.state),
                             null, { timeout: 30000 });
  return page;
}

// Two animation frames: the page's pass after the last event has run.
export function settle(page) {
  return page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(done))));
}

export async function saveCanvas(page, file) {
  const data = await page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
  writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
}

// vaelmoor-shot's picture of a scene, hovered as a mouse at mouse ([x, y]) hovers it.
export function shot(assets, scene, file, mouse) {
  const { VAELMOOR_SHOT_EXE: shotExe } = need('VAELMOOR_SHOT_EXE');
  run(shotExe, [assets, scene, file, ...(mouse ? ['--mouse', mouse.join(',')] : [])]);
}

// The number of pixels differing beyond 4 % (compare prints it on its error stream).
export function differing(a, b, diff) {
  const result = run('compare', ['-metric', 'AE', '-fuzz', '4%', a, b, diff], { allowFailure: true });
  const count = Number(result.stderr.trim());
  if (!Number.isFinite(count)) throw new Error(`compare ${a} ${b}: ${result.stderr}`);
  return count;
}

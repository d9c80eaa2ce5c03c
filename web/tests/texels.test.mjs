// Sprites scaled, off whole pixels, cropped and mirrored, in Debian's Chromium against
// vaelmoor-shot (0 pixels beyond 4 %). Each texture is a checkerboard of single texels, so a
// pixel that takes the neighbour of the game's texel turns from black to white: the scales put
// pixel centres on the edges between texels, where only the game's own rounding decides. All
// sprites lie inside the window. Pictures go to web-texels/ under the working folder.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { differing, freshDir, launch, openGame, run, saveCanvas, serveSite, settle, shot }
  from './harness.mjs';

const outDir = freshDir('web-texels');
const assets = path.join(outDir, 'Assets');
for (const folder of ['Backgrounds', 'Fonts', 'Music', 'Scenes', 'Sounds', 'Sprites', 'Text']) {
  mkdirSync(path.join(assets, folder), { recursive: true });
}
const checkerboard = (name, width, height) => {
  const pixels = Buffer.alloc(width * height * 4, 255);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) pixels.fill((x + y) % 2 ? 255 : 0, (y * width + x) * 4, (y * width + x) * 4 + 3);
  }
  const raw = path.join(outDir, `${name}.rgba`);
  writeFileSync(raw, pixels);
  run('convert', ['-size', `${width}x${height}`, '-depth', '8', `rgba:${raw}`,
                  `PNG32:${path.join(assets, 'Sprites', `${name}.png`)}`]);
};
checkerboard('tall', 160, 330);
checkerboard('wide', 97, 61);
run('convert', ['-size', '1280x720', 'xc:#3050a0', `PNG32:${path.join(assets, 'Backgrounds', 'plain.png')}`]);

// path, x, y, scale, crop (x1, y1, x2, y2: its left, top, width and height)
const sprites = [
  ['tall', 600, 418, 0.5], ['tall', 1001, 17, 0.25], ['tall', 37, 100, 1.5], ['tall', 333, 40, 2 / 3],
  ['wide', 10.25, 20.75, 0.5], ['wide', 700.5, 300.5, 1], ['wide', 1000, 500, 0.3],
  ['wide', 900.125, 600.375, 1.25], ['tall', 640.5, 60.5, 0.75], ['tall', 1123.5, 377.25, 0.5, [10, 20, 100, 200]],
  ['tall', 430, 420, 0.5, [150, 0, -100, 300]], ['wide', 300.75, 560, 1.5, [90, 60, -80, -50]],
  ['wide', 1180.3, 650.7, 0.9],
];
const scene = {
  background: 'Backgrounds/plain',
  music: '',
  sprites: sprites.map(([image, x, y, scale, crop], n) => ({
    id: `s${n}`, path: `Sprites/${image}`, position: { x, y }, scale,
    ...(crop ? { crop: { x1: crop[0], y1: crop[1], x2: crop[2], y2: crop[3] } } : {}),
  })),
};
writeFileSync(path.join(assets, 'Scenes', 'main_menu.json'), JSON.stringify(scene, null, 1));

const server = await serveSite(path.join(outDir, 'site'), assets);
const browser = await launch();
let count = -1;
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await openGame(context, `${server.url}/index.html`);
  await settle(page);
  const seen = path.join(outDir, 'texels.png');
  const wanted = path.join(outDir, 'texels-shot.png');
  await saveCanvas(page, seen);
  shot(assets, 'Scenes/main_menu', wanted);
  count = differing(seen, wanted, path.join(outDir, 'texels-diff.png'));
} finally {
  await browser.close();
  server.close();
}
console.log(`${count === 0 ? 'ok  ' : 'FAIL'} ${count} pixels differ from vaelmoor-shot beyond 4 %`);
process.exit(count === 0 ? 0 : 1);

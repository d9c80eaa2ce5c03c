// Broken trees in Debian's Chromium: the page shows the game's error line over the last picture,
// and writes it and the trace lines to the console as the desktop game writes them. A scene file
// that is not a scene stops the start: the line and the trace must be the desktop game's own,
// run from its folder beside the same tree (VAELMOOR_GAME_EXE, copied there). A scene that fails
// only when drawn stops the game on the way to it, over the picture the player last saw. A pack
// made by another release's vaelmoor-pack is named as such.
// Trees and pictures go to web-broken/ under the working folder. Exits 1 naming each failure.
import { copyFileSync, cpSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { differing, freshDir, launch, need, openGame, run, saveCanvas, serveSite, settle, shot }
  from './harness.mjs';

const { VAELMOOR_ASSETS: assets, VAELMOOR_GAME_EXE: game, VAELMOOR_PROBE_EXE: probe } =
  need('VAELMOOR_ASSETS', 'VAELMOOR_GAME_EXE', 'VAELMOOR_PROBE_EXE', 'VAELMOOR_SHOT_EXE');
const outDir = freshDir('web-broken');
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

// The bundled tree with its prologue replaced, in a folder of its own beside a copy of the game.
function brokenTree(name, prologue) {
  const dir = path.join(outDir, name);
  cpSync(assets, path.join(dir, 'Assets'), { recursive: true });
  writeFileSync(path.join(dir, 'Assets', 'Scenes', 'prologue.json'), prologue);
  copyFileSync(game, path.join(dir, 'vaelmoor'));
  return dir;
}

const page = async (browser, tree) => {
  const server = await serveSite(path.join(tree, 'site'), path.join(tree, 'Assets'));
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const opened = await openGame(context, `${server.url}/index.html`);
  opened.server = server;
  return opened;
};
const shown = (opened) => opened.evaluate(() => ({
  state: document.body.dataset.state,
  message: document.getElementById('message').hidden ? null :
    document.getElementById('message').textContent,
}));
const logged = (opened, type) =>
  opened.lines.filter((line) => line.type === type).map((line) => line.text);

const browser = await launch();
try {
  // Not a scene: the game stops while loading.
  const tree = brokenTree('not-a-scene', '{"background": 3}\n');
  const desktop = run('./vaelmoor', [], { cwd: tree, allowFailure: true,
                                          env: { ...process.env, ALSOFT_DRIVERS: 'null' } });
  const desktopLine = desktop.stderr.split('\n').filter((line) => line.startsWith('vaelmoor: error:'));
  check(desktop.status === 1 && desktopLine.length === 1,
        `not a scene: the desktop game stops with one error line (${desktop.status}: ${desktopLine})`);
  const broken = await page(browser, tree);
  const seen = await shown(broken);
  check(seen.state === 'error' && seen.message === desktopLine[0],
        `not a scene: the page shows the desktop's line\n  page:    ${seen.message}\n  desktop: ${desktopLine[0]}`);
  check(logged(broken, 'error').includes(desktopLine[0]), 'not a scene: the console has the line');
  check(logged(broken, 'log').join('\n') === desktop.stdout.trim(),
        `not a scene: the console's trace is the desktop's\n  page:    ${logged(broken, 'log')}\n  desktop: ${desktop.stdout.trim()}`);
  broken.server.close();

  // A text box on a sprite the scene lacks: the game stops when the prologue is drawn, its
  // destruction traced on the way out, and the main menu, hovered, stays under the line.
  const drawn = brokenTree('not-drawable', JSON.stringify({
    background: 'Backgrounds/dawn', music: '',
    textboxes: [{ spriteId: 'nowhere', text: 'never shown' }],
  }));
  const menu = await page(browser, drawn);
  const play = run(probe, ['centre', path.join(drawn, 'Assets'), 'Scenes/main_menu', 'play'])
    .stdout.trim().split(' ').map(Number);
  await menu.mouse.move(...play);
  await settle(menu);
  await menu.mouse.click(...play);
  await settle(menu);
  const stopped = await shown(menu);
  check(stopped.state === 'error' &&
        /^vaelmoor: error: Scenes\/prologue: .*nowhere/.test(stopped.message || ''),
        `not drawable: the page shows the error line (${stopped.message})`);
  const trace = logged(menu, 'log');
  check(trace.at(-1) === 'Application::~Application()',
        `not drawable: the trace ends with the game's destruction (${trace.join(', ')})`);
  const last = path.join(outDir, 'not-drawable.png');
  const wanted = path.join(outDir, 'not-drawable-shot.png');
  await saveCanvas(menu, last);
  shot(path.join(drawn, 'Assets'), 'Scenes/main_menu', wanted, play);
  const count = differing(last, wanted, path.join(outDir, 'not-drawable-diff.png'));
  check(count === 0, `not drawable: the last picture stays under the line (${count} pixels differ)`);
  menu.server.close();

  // A pack made by another release's vaelmoor-pack: the page says so rather than misreading it.
  const siteDir = path.join(outDir, 'old-pack', 'site');
  const oldPack = await serveSite(siteDir, assets);
  const packFile = path.join(siteDir, 'assets.pack');
  const bytes = readFileSync(packFile);
  bytes.write('VMPACK1\n', 0, 'latin1');
  writeFileSync(packFile, bytes);
  const old = await openGame(await browser.newContext(), `${oldPack.url}/index.html`);
  const told = await shown(old);
  check(told.state === 'error' && told.message ===
        "vaelmoor: error: assets.pack: made by another release's vaelmoor-pack: pack the tree again",
        `a pack of another release: the page says so (${told.message})`);
  oldPack.close();
} finally {
  await browser.close();
}
console.log(failures.length === 0 ? 'web broken trees passed' : `web broken trees: ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);

// The bundled game's tour in Debian's Chromium, as scripts/tour walks it on the desktop: every
// scene it reaches, a hover, clicks, Escape into the pause scene and back, "Resume", the music at
// each step and the end at Scenes/exit; then the page at 1:1 on a high-density screen, letterboxed
// with the pointer mapped back, and a tap. Each picture is the canvas's, against vaelmoor-shot's
// of the same scene with the mouse where the page's pointer is (0 pixels beyond 4 %); the music
// is what the page's one <audio> element (#music) does; the trace is the console's.
// Pictures and differences go to web-tour/ under the working folder. Exits 1 naming each failure.
import path from 'node:path';
import { differing, freshDir, launch, need, openGame, run, saveCanvas, serveSite, settle, shot }
  from './harness.mjs';

const { VAELMOOR_ASSETS: assets, VAELMOOR_PROBE_EXE: probe } =
  need('VAELMOOR_ASSETS', 'VAELMOOR_PROBE_EXE', 'VAELMOOR_SHOT_EXE');
const outDir = freshDir('web-tour');
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

// Where the desktop's tour points the mouse: the sprite's centre on the screen.
const centre = (scene, sprite) =>
  run(probe, ['centre', assets, scene, sprite]).stdout.trim().split(' ').map(Number);

const music = (page) => page.evaluate(() => {
  const element = document.getElementById('music');
  return { track: element.dataset.track || '', paused: element.paused, at: element.currentTime };
});

let pictures = 0;
// The canvas against vaelmoor-shot's picture of scene with the mouse at mouse.
async function expectPicture(page, label, scene, mouse) {
  await settle(page);
  pictures += 1;
  const slug = `${String(pictures).padStart(2, '0')}-${label.replace(/[^a-z0-9]+/gi, '-')}`;
  const seen = path.join(outDir, `${slug}.png`);
  const wanted = path.join(outDir, `${slug}-shot.png`);
  await saveCanvas(page, seen);
  shot(assets, scene, wanted, mouse);
  const count = differing(seen, wanted, path.join(outDir, `${slug}-diff.png`));
  check(count === 0, `${label}: ${scene}, ${count} pixels differ from vaelmoor-shot beyond 4 %`);
}

const server = await serveSite(path.join(outDir, 'site'), assets);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 },
                                             deviceScaleFactor: 1 });
  const page = await openGame(context, `${server.url}/index.html`);
  let mouse = [1279, 719];
  await page.mouse.move(...mouse);
  let scene = 'Scenes/main_menu';
  // The run of each track heard so far: a step naming TRACK:RUN hears the same playing of it
  // as the step before with that name, or a new one, from its beginning.
  const runs = new Map();
  let trace = ['Application::Application()', 'Application::Initialize()', 'Application::Run()'];

  // label, action (start, hover, click, escape), sprite, the scene it leads to, what is heard
  // ("-" silence, "due" the menu's track waiting for the first gesture, TRACK:RUN).
  const steps = [
    ['main menu', 'start', null, 'Scenes/main_menu', 'due'],
    ['hover begin the journey', 'hover', 'play', 'Scenes/main_menu', 'due'],
    ['prologue', 'click', 'play', 'Scenes/prologue', 'moor:1'],
    ['crossroads', 'click', 'walk_on', 'Scenes/moor/crossroads', 'moor:1'],
    ['escape opens the pause', 'escape', null, 'Scenes/escape', '-'],
    ['resume', 'click', 'resume', 'Scenes/moor/crossroads', 'moor:2'],
    ['escape again', 'escape', null, 'Scenes/escape', '-'],
    // Back as it was: music untouched, so the pause's silence goes on.
    ['escape back', 'escape', null, 'Scenes/moor/crossroads', '-'],
    ['standing stones', 'click', 'east', 'Scenes/moor/stones', '-'],
    ['village square', 'click', 'follow', 'Scenes/village/square', 'village:1'],
    ['cafe', 'click', 'enter', 'Scenes/village/cafe', 'village:1'],
    ['dawn', 'click', 'stay', 'Scenes/dawn', 'moor:3'],
    ['back to the main menu', 'click', 'menu', 'Scenes/main_menu', 'moor:3'],
    ['credits', 'click', 'credits', 'Scenes/credits', 'village:2'],
    ['main menu again', 'click', 'back', 'Scenes/main_menu', 'moor:4'],
    ['hover quit', 'hover', 'quit', 'Scenes/main_menu', 'moor:4'],
  ];
  let before = null;  // the music at the end of the step before
  for (const [label, action, sprite, next, heard] of steps) {
    if (sprite) {
      mouse = centre(scene, sprite);
      await page.mouse.move(...mouse);
      await settle(page);  // the game sees the pointer over the button before the click
    }
    const acted = Date.now();
    if (action === 'click') await page.mouse.click(...mouse);
    if (action === 'escape') await page.keyboard.press('Escape');
    const sceneChanges = action === 'click' || (action === 'escape' && label !== 'escape back');
    if (sceneChanges) trace.push('Application::Initialize()');
    await expectPicture(page, label, next, mouse);
    scene = next;

    // Long enough in each step to tell a track going on from one begun again.
    await page.waitForTimeout(700);
    const now = await music(page);
    const since = (Date.now() - acted) / 1000;
    if (heard === 'due') {
      check(now.track === 'Music/moor' && now.paused && now.at === 0,
            `${label}: the main menu's track waits for the first gesture (${JSON.stringify(now)})`);
    } else if (heard === '-') {
      check(now.paused, `${label}: silence (${JSON.stringify(now)})`);
    } else {
      const [name, number] = heard.split(':');
      const track = `Music/${name}`;
      const again = runs.get(name) === number;
      const begun = again ? now.at > before.at : now.at <= since + 0.1;
      check(now.track === track && !now.paused && now.at > 0 && begun,
            `${label}: ${track} ${again ? 'goes on' : 'from its beginning'} ` +
            `(${JSON.stringify(now)}, ${since.toFixed(2)} s after the action)`);
      runs.set(name, number);
    }
    before = now;
  }

  // Quit: the page says the game has ended, and offers to play again.
  mouse = centre(scene, 'quit');
  await page.mouse.click(...mouse);
  await page.waitForFunction(() => document.body.dataset.state !== 'playing', null,
                             { timeout: 5000 }).catch(() => {});
  trace.push('Application::~Application()');
  const ended = await page.evaluate(() => ({
    state: document.body.dataset.state,
    message: document.getElementById('message').textContent,
    again: [...document.querySelectorAll('#message button')].map((b) => b.textContent),
    paused: document.getElementById('music').paused,
  }));
  check(ended.state === 'over' && /ended/.test(ended.message) && ended.again.length === 1 &&
        ended.paused, `quit: the page says the game has ended (${JSON.stringify(ended)})`);
  const logged = page.lines.filter((line) => line.type === 'log').map((line) => line.text);
  check(logged.join('\n') === trace.join('\n'),
        `trace: the console has the game's trace lines\n${logged.join('\n')}`);
  await page.click('#message button');
  await page.waitForFunction(() => document.body.dataset.state === 'playing' &&
                             Number(document.body.dataset.frames) > 0, null, { timeout: 30000 })
    .catch(() => {});
  await expectPicture(page, 'play again', 'Scenes/main_menu', null);

  // 1:1 on a screen of two device pixels a CSS pixel: the page's own pixels are the desktop's.
  const dense = await browser.newContext({ viewport: { width: 640, height: 360 },
                                           deviceScaleFactor: 2 });
  const densePage = await openGame(dense, `${server.url}/index.html`);
  await settle(densePage);
  const screen = path.join(outDir, 'dense-screen.png');
  await densePage.screenshot({ path: screen });
  const menuShot = path.join(outDir, 'dense-shot.png');
  shot(assets, 'Scenes/main_menu', menuShot, null);
  const denseCount = differing(screen, menuShot, path.join(outDir, 'dense-diff.png'));
  check(denseCount === 0,
        `1:1 at devicePixelRatio 2: ${denseCount} pixels of the page differ beyond 4 %`);

  // Letterboxed in a page of another shape, touched: the pointer maps back onto the picture,
  // and a tap is a press and release where it lands.
  const narrow = await browser.newContext({ viewport: { width: 900, height: 800 },
                                            deviceScaleFactor: 1, hasTouch: true });
  const narrowPage = await openGame(narrow, `${server.url}/index.html`);
  const box = await narrowPage.evaluate(() => {
    const rect = document.getElementById('game').getBoundingClientRect();
    return { left: rect.left, top: rect.top, scale: rect.width / 1280 };
  });
  check(Math.abs(box.scale - 900 / 1280) < 1e-6 && Math.abs(box.top - (800 - 720 * box.scale) / 2) < 1,
        `letterbox: the picture fits the page's width, centred (${JSON.stringify(box)})`);
  const onPage = ([x, y]) => [box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale];
  const credits = centre('Scenes/main_menu', 'credits');
  await narrowPage.mouse.move(...onPage(credits));
  await settle(narrowPage);
  await narrowPage.mouse.move(...onPage(credits));
  const hovered = await narrowPage.evaluate(() => document.body.dataset.frames);
  check(Number(hovered) === 2, `letterbox: the hover drew a frame (frames ${hovered})`);
  await narrowPage.touchscreen.tap(...onPage(centre('Scenes/main_menu', 'play')));
  await expectPicture(narrowPage, 'tap', 'Scenes/prologue', centre('Scenes/main_menu', 'play'));
} finally {
  await browser.close();
  server.close();
}
console.log(failures.length === 0 ? 'web tour passed' : `web tour: ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);

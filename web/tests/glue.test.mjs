// The glue (web/Glue.cpp) in Node.js, no browser: its module is handed a small content set as the
// page hands it one, then the player's input, and what it answers is checked: the steps' effects
// in CarryOut's order with the game's trace lines, the frames' sprites, and the error lines.
// Run with node --no-experimental-fetch: this emscripten fetches its wasm when fetch exists.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const site = process.env.VAELMOOR_WEB_SITE;
const font = process.env.VAELMOOR_FONT;
if (!site || !font) {
  console.error('needs VAELMOOR_WEB_SITE, VAELMOOR_FONT');
  process.exit(2);
}
// This emscripten's ES6 module reaches Node.js's own modules the CommonJS way, and is handed
// its wasm rather than reading it from a URL.
globalThis.require = createRequire(import.meta.url);
globalThis.__dirname = site;
const { default: createVaelmoor } = await import(pathToFileURL(path.join(site, 'vaelmoor.js')));
const module = await createVaelmoor({ wasmBinary: readFileSync(path.join(site, 'vaelmoor.wasm')) });
const answer = (text) => JSON.parse(text);
const call = (name, ...args) =>
  answer(module.ccall(name, 'string', args.map(() => 'number'), args));
const input = (kind, x = 0, y = 0) => call('vm_input', kind, x, y);
const Moved = 0;
const Released = 1;
const Escape = 2;

const button = { id: 'go', path: 'Sprites/button', position: { x: 100, y: 100 }, scale: 1 };
const hover = { ...button, id: 'go_hover', path: 'Sprites/button_hover' };
const scene = (background, music, target) => ({
  background, music, sprites: target ? [button, hover] : [],
  buttons: target ? [{ spriteId: 'go', onHover: 'go_hover', targetScene: target }] : [],
  textboxes: target ? [{ spriteId: 'go', text: 'Go' }] : [],
});
// [settings key, path, bytes or [width, height] of an image]
const base = [
  ['SpritesDir', 'Sprites/button.png', [200, 100]],
  ['SpritesDir', 'Sprites/button_hover.png', [200, 100]],
  ['BackgroundsDir', 'Backgrounds/menu.png', [8, 8]],
  ['FontsDir', 'Fonts/Roboto-Regular.ttf', readFileSync(font)],
  ['ScenesDir', 'Scenes/main_menu.json', scene('Backgrounds/menu', 'Music/a', 'Scenes/story')],
  ['ScenesDir', 'Scenes/story.json', scene('Backgrounds/menu', 'Music/b', 'Scenes/exit')],
  ['ScenesDir', 'Scenes/escape.json', scene('Backgrounds/menu', '', 'RESUME')],
  ['ScenesDir', 'Scenes/exit.json', scene('', '', null)],
];

function load(content) {
  module.ccall('vm_reset', null, [], []);
  for (const [key, file, value] of content) {
    const entry = module.ccall('vm_add', 'number', ['string', 'string', 'number'], [key, file, 0]);
    assert.ok(entry >= 0, `vm_add ${file}`);
    if (Array.isArray(value)) {
      module.ccall('vm_put_image', null, ['number', 'number', 'number'], [entry, ...value]);
      continue;
    }
    const bytes = value instanceof Uint8Array ? value : new TextEncoder().encode(JSON.stringify(value));
    const address = module._malloc(bytes.length);
    module.HEAPU8.set(bytes, address);
    module.ccall('vm_put_bytes', null, ['number', 'number', 'number'], [entry, address, bytes.length]);
    module._free(address);
  }
  // As the page starts: the texts and scenes read, then play started unless that failed, their
  // effects in one list.
  const loaded = call('vm_load');
  if (loaded.error) return loaded;
  const started = call('vm_start');
  return { ...started, effects: [...loaded.effects, ...started.effects] };
}
const trace = (line) => ['trace', line];
const textures = (frame) => frame.sprites.map(([texture]) => frame.textures[texture]);

const cases = [
  ['start: the main menu, its track due, the game traced as it starts', () => {
    assert.deepEqual(load(base).effects, [trace('Application::Application()'), ['start', 'Music/a'],
      trace('Application::Initialize()'), trace('Application::Run()')]);
    const frame = call('vm_frame');
    assert.equal(frame.background, 'Backgrounds/menu');
    assert.deepEqual(textures(frame), ['Sprites/button']);
    assert.ok(frame.glyphs.length === 2 && frame.newGlyphs.length === 2, 'the text "Go"');
    assert.equal(call('vm_frame'), null, 'nothing new to draw');
  }],
  ['hover: a motion over the button draws its hover sprite, and no effect', () => {
    load(base);
    call('vm_frame');
    assert.deepEqual(input(Moved, 150, 150).effects, []);
    assert.deepEqual(textures(call('vm_frame')), ['Sprites/button_hover']);
    assert.deepEqual(input(Moved, 10, 10).effects, []);
    assert.deepEqual(textures(call('vm_frame')), ['Sprites/button']);
  }],
  ['click: the track playing stops, the scene is prepared, then its track starts', () => {
    load(base);
    input(Moved, 150, 150);
    assert.deepEqual(input(Released, 150, 150).effects,
                     [['stop', 'Music/a'], trace('Application::Initialize()'), ['start', 'Music/b']]);
    assert.deepEqual(input(Released, 150, 150).effects, [], 'no release before the next motion');
  }],
  ['escape: the pause silences the music; Escape there goes back with nothing carried out', () => {
    load(base);
    assert.deepEqual(input(Escape).effects, [], 'not on the main menu');
    input(Moved, 150, 150);
    input(Released, 150, 150);
    assert.deepEqual(input(Escape).effects, [['stop', 'Music/b'], trace('Application::Initialize()')]);
    assert.deepEqual(input(Escape).effects, []);
  }],
  ['exit: the track stops, the window closes, the game traces its end and takes no more input', () => {
    load(base);
    input(Moved, 150, 150);
    input(Released, 150, 150);
    input(Moved, 150, 150);
    assert.deepEqual(input(Released, 150, 150).effects,
                     [['stop', 'Music/b'], ['close'], trace('Application::~Application()')]);
    assert.equal(input(Moved, 1, 1), null);
    assert.equal(call('vm_frame'), null);
  }],
  ['a file that is not a scene: the game\'s line, after the trace so far', () => {
    const step = load([...base, ['ScenesDir', 'Scenes/bad.json', { background: 3 }]]);
    assert.deepEqual(step.effects, [trace('Application::Application()')]);
    assert.match(step.error, /^vaelmoor: error: \.\/Assets\/Scenes\/bad\.json: \/background: .*type must be string/);
  }],
  ['a scene that cannot be drawn: the line, after the game\'s destruction', () => {
    const broken = { ...scene('Backgrounds/menu', '', null), textboxes: [{ spriteId: 'x', text: 'y' }] };
    load([...base.filter(([, file]) => file !== 'Scenes/story.json'),
          ['ScenesDir', 'Scenes/story.json', broken]]);
    input(Moved, 150, 150);
    input(Released, 150, 150);
    const frame = call('vm_frame');
    assert.deepEqual(frame.effects, [trace('Application::~Application()')]);
    assert.equal(frame.error, 'vaelmoor: error: Scenes/story: Sprite with id x not found');
    assert.equal(input(Moved, 1, 1), null);
  }],
  ['a kind folder no setting names: refused before the game starts', () => {
    module.ccall('vm_reset', null, [], []);
    assert.equal(module.ccall('vm_add', 'number', ['string', 'string', 'number'], ['NoDir', 'x', 0]), -1);
    assert.match(answer(module.ccall('vm_answer', 'string', [], [])).error,
                 /^vaelmoor: error: no kind folder is named by the setting NoDir$/);
  }],
  ['vm_refusal_of, given the kind and path of a file in the pack, refuses as the game does and names the file as the game does', () => {
    // A PNG whose header claims more pixels than any texture holds, and one that claims few.
    const crc = (bytes) => {
      let c = ~0;
      for (const byte of bytes) {
        c ^= byte;
        for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
      }
      return ~c >>> 0;
    };
    const png = (width, height) => {
      const chunk = new Uint8Array(25);
      const view = new DataView(chunk.buffer);
      view.setUint32(0, 13);
      chunk.set(new TextEncoder().encode('IHDR'), 4);
      view.setUint32(8, width);
      view.setUint32(12, height);
      chunk.set([8, 6, 0, 0, 0], 16);
      view.setUint32(21, crc(chunk.subarray(4, 21)));
      return new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, ...chunk]);
    };
    // Judged with no entry added: the page's workers judge each file as it arrives.
    const Image = 0;  // AssetKind's order
    for (const [file, bytes, refused] of [['Sprites/huge image.png', png(100000, 100000), true],
                                          ['Sprites/small.png', png(2, 2), false]]) {
      const address = module._malloc(bytes.length);
      module.HEAPU8.set(bytes, address);
      const line = module.ccall('vm_refusal_of', 'string', ['number', 'string', 'number', 'number'],
                                [Image, file, address, bytes.length]);
      module._free(address);
      assert.equal(line !== '', refused, `${file}: ${line}`);
      if (refused) assert.ok(line.includes(`./Assets/${file}`), line);
    }
  }],
];
let failed = 0;
for (const [name, run] of cases) {
  try {
    run();
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}\n${error.message}`);
  }
}
process.exit(failed === 0 ? 0 : 1);

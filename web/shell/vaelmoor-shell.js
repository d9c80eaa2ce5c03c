// The browser shell: what only the browser has. It fetches the asset pack, shows the loading
// picture with a progress bar, decodes the images, hands the content to the module, turns the
// page's events into the session's input, draws the frames the module composes, and plays the
// music its steps name. Every rule of play is the module's (Glue.cpp).
// A classic script, not a module, after vaelmoor.js (which defines createVaelmoor): a page opened
// from the disk may run no module script.
'use strict';

const kWidth = 1280;
const kHeight = 720;
// AssetKind's order (content/AssetKinds.hpp), as the pack's index gives each entry's kind.
const Kind = { image: 0, sound: 1, music: 2, font: 3, text: 4, scene: 5 };
// Input::Kind's order (play/Input.hpp).
const InputKind = { moved: 0, released: 1, escape: 2, close: 3 };

const canvas = document.getElementById('game');
const context = canvas.getContext('2d', { alpha: false });
const message = document.getElementById('message');

function setState(state) {
  document.body.dataset.state = state;
}

// The picture fits the page, its aspect kept, in whole device pixels where it can.
function fit() {
  const ratio = window.devicePixelRatio || 1;
  const scale = Math.min(window.innerWidth * ratio / kWidth, window.innerHeight * ratio / kHeight);
  canvas.style.width = `${kWidth * scale / ratio}px`;
  canvas.style.height = `${kHeight * scale / ratio}px`;
}
window.addEventListener('resize', fit);
fit();

function showLine(line, offerReplay) {
  message.textContent = line;
  if (offerReplay) {
    const again = document.createElement('button');
    again.textContent = 'Play again';
    again.addEventListener('click', () => window.location.reload());
    message.append(again);
  }
  message.hidden = false;
}

// A page opened from the disk (file://) may not fetch, nor stream WebAssembly: there the bytes
// of a file NAME come from script files beside it, NAME.0.js, NAME.1.js ..., each a call
// vaelmoorBytes(NAME, part, parts, base64) (scripts/lib/web.sh writes them). A served page never
// loads them.
const fromDisk = window.location.protocol === 'file:';
const scriptParts = new Map();
window.vaelmoorBytes = (name, part, parts, base64) => {
  scriptParts.set(`${name}/${part}`, { parts, base64 });
};
function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => {
      script.remove();
      resolve();
    };
    script.onerror = () => reject(new Error(`${src}: cannot be loaded`));
    document.head.append(script);
  });
}
function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
// Gives onPart each part's bytes in order.
async function scriptBytes(name, onPart) {
  for (let part = 0, parts = 1; part < parts; part += 1) {
    await loadScript(`${name}.${part}.js`);
    const key = `${name}/${part}`;
    const held = scriptParts.get(key);
    scriptParts.delete(key);
    if (!held) throw new Error(`${name}.${part}.js: holds no part ${part} of ${name}`);
    parts = held.parts;
    onPart(decodeBase64(held.base64));
  }
}

// The pack as it arrives, into the sink (packReader's, vaelmoor-pack.js): fetched and read by a
// worker where one starts, so that the page's thread is free for the module and the judging
// workers meanwhile; else fetched and read on the page; from its script files where the page may
// not fetch.
async function fetchPack(url, sink) {
  let fetched = false;
  if (!fromDisk) {
    fetched = await packWorker(url, sink);
    if (fetched === null) fetched = await streamPack(url, sink);
  }
  if (!fetched) {
    if (!fromDisk) console.log(`vaelmoor: ${url}: cannot be fetched: reading ${url}.0.js instead`);
    const reader = packReader(url, sink);
    await scriptBytes(url, reader.add);
    reader.finish();
  }
}

// streamPack in a worker: its outcome, or null where no worker starts, before it has read a byte.
function packWorker(url, sink) {
  if (typeof Worker !== 'function') return Promise.resolve(null);
  return new Promise((resolve, reject) => {
    let worker;
    try {
      // Named by the pack's URL, relative to the page, which is the worker's folder too.
      worker = new Worker('vaelmoor-pack.js', { name: url });
    } catch (error) {
      resolve(null);
      return;
    }
    let heard = false;
    const end = (settle, value) => {
      worker.terminate();
      settle(value);
    };
    worker.onmessage = ({ data: [what, ...values] }) => {
      heard = true;
      if (what === 'end' || what === 'unfetchable') end(resolve, what === 'end');
      else if (what === 'error') end(reject, new Error(values[0]));
      else sink[what](...values);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      const line = event.message || 'cannot start';
      if (heard) end(reject, new Error(`${url}: ${line}`));
      else end(resolve, null);
    };
  });
}

// The module's WebAssembly compiled as it streams in, beside the pack's download; null where it
// cannot be fetched (a page opened from the disk).
function compileWasm() {
  if (fromDisk) return Promise.resolve(null);
  return WebAssembly.compileStreaming(fetch('vaelmoor.wasm'))
    .catch(() => fetch('vaelmoor.wasm').then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes)))
    .catch((error) => {
      console.log(`vaelmoor: vaelmoor.wasm: ${error.message}`);
      return null;
    });
}

// The module, from the WebAssembly compiled, or compiled from its script files on a page opened
// from the disk.
async function loadModule(compiled) {
  if (compiled) {
    return new Promise((resolve, reject) => {
      createVaelmoor({
        instantiateWasm: (imports, done) => {
          WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled), reject);
          return {};
        },
      }).then(resolve, reject);
    });
  }
  if (!fromDisk) return createVaelmoor();
  const parts = [];
  await scriptBytes('vaelmoor.wasm', (bytes) => parts.push(bytes));
  const wasm = new Uint8Array(parts.reduce((sum, bytes) => sum + bytes.length, 0));
  parts.reduce((at, bytes) => {
    wasm.set(bytes, at);
    return at + bytes.length;
  }, 0);
  return createVaelmoor({ wasmBinary: wasm });
}

// The loading picture, drawn once, under a bar that shows the share of the pack received. The bar
// is the page's (#progress), not the canvas's: without a GPU, every change to the canvas costs
// the main thread a copy of all its pixels, which it needs for the pack and the module meanwhile.
const progressBar = document.getElementById('progress');
function showLoading(picture) {
  context.fillStyle = '#000';
  context.fillRect(0, 0, kWidth, kHeight);
  if (picture) context.drawImage(picture, 0, 0, kWidth, kHeight);
  progressBar.hidden = false;
}
function showProgress(share) {
  progressBar.firstElementChild.style.transform = `scaleX(${Math.min(share, 1)})`;
}

// The tracks as the game's music player plays them (app/MusicPlayer): a track starts from where
// it stands, and stopping it rewinds it. One <audio> element, re-pointed from track to track,
// streams the one that plays (a track costs no memory for its length, and two never sound at
// once); it is the page's #music, its data-track the id it is pointed at. The browser lets it
// sound only from the player's first gesture: the track due then starts from its beginning.
class Music {
  constructor(urls) {
    this.urls = urls;
    this.element = document.createElement('audio');
    this.element.id = 'music';
    this.element.preload = 'auto';
    document.body.append(this.element);
    this.track = '';      // the id the element is pointed at
    this.due = false;     // it should be sounding
    this.gestured = false;
  }
  gesture() {
    if (this.gestured) return;
    this.gestured = true;
    if (this.due) {
      this.element.currentTime = 0;
      this.sound();
    }
  }
  sound() {
    if (!this.gestured) return;
    // A play cut short by a stop (AbortError) is the stop's doing, not the track's.
    this.element.play().catch((error) => {
      if (error.name !== 'AbortError') console.warn(`vaelmoor: music: ${error.message}`);
    });
  }
  start(id) {
    if (id !== this.track) {
      // An id no track has plays nothing, as the game's player plays an unopened stream.
      this.track = id;
      this.element.dataset.track = id;
      const url = this.urls.get(id);
      if (url) this.element.src = url;
      else this.element.removeAttribute('src');
      this.element.load();
    }
    this.due = this.urls.has(id);
    if (this.due) this.sound();
  }
  stop(id) {
    if (id !== this.track) return;
    this.due = false;
    this.element.pause();
    this.element.currentTime = 0;
  }
  end() {
    this.due = false;
    this.element.pause();
  }
}

// The effects of a step (web/PageOutlet.hpp), carried out in their order; false once the game
// has ended, by the window closing or an error.
function carryOut(answer, music) {
  for (const [effect, value] of answer.effects || []) {
    if (effect === 'trace') console.log(value);
    else if (effect === 'stop') music.stop(value);
    else if (effect === 'start') music.start(value);
    else if (effect === 'close') {
      music.end();
      setState('over');
      showLine('The game has ended.', true);
    }
  }
  if (answer.error) {
    music.end();
    console.error(answer.error);
    showLine(answer.error, false);
    setState('error');
  }
  return !answer.error && !(answer.effects || []).some(([effect]) => effect === 'close');
}

// The checks (refusalOf, vaelmoor-check.js) run side by side in workers, that script run as one,
// each instantiating the module the page compiles (wasmPromise), so that inflating images neither
// waits on one thread nor holds the page; on the page itself, once its module (modulePromise) is
// there, where no worker starts or one fails (a page opened from the disk starts none). The
// workers start at once, to be up when the module is compiled. check() promises a file's line.
function checker(wasmPromise, modulePromise) {
  const queue = [];  // [kind, path, bytes, resolve]
  const running = new Map();  // job: [kind, path, bytes, resolve, worker]
  const workers = [];
  let jobs = 0;
  const give = (worker) => {
    // Two each, so that a worker has the next file at hand when it answers; none before the
    // module, which is its first message.
    while (worker.started && worker.busy < 2 && queue.length) {
      const task = queue.shift();
      const job = jobs++;
      running.set(job, [...task, worker]);
      worker.busy += 1;
      const copy = task[2].slice();
      worker.postMessage([job, task[0], task[1], copy], [copy.buffer]);
    }
  };
  const pump = () => {
    if (workers.length) {
      for (const worker of workers) give(worker);
      return;
    }
    for (const [kind, path, bytes, resolve] of queue.splice(0)) {
      resolve(modulePromise.then((module) => refusalOf(module, kind, path, bytes)));
    }
  };
  const lose = (worker) => {
    if (!workers.includes(worker)) return;
    worker.terminate();
    workers.splice(workers.indexOf(worker), 1);
    for (const [job, task] of running) {
      if (task[4] !== worker) continue;
      running.delete(job);
      queue.unshift(task.slice(0, 4));
    }
    pump();
  };
  const count = !fromDisk && typeof Worker === 'function' ? Math.min(navigator.hardwareConcurrency || 1, 4) : 0;
  for (let i = 0; i < count; ++i) {
    let worker;
    try {
      worker = new Worker('vaelmoor-check.js');
    } catch (error) {
      break;
    }
    worker.busy = 0;
    worker.started = false;
    worker.onmessage = ({ data: [job, line] }) => {
      const task = running.get(job);
      running.delete(job);
      worker.busy -= 1;
      task[3](line);
      give(worker);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      console.log(`vaelmoor: check worker: ${event.message || 'cannot start'}: checking on the page`);
      lose(worker);
    };
    workers.push(worker);
  }
  wasmPromise.then((wasm) => {
    for (const worker of [...workers]) {
      if (!wasm) {
        lose(worker);
        continue;
      }
      worker.postMessage(wasm);
      worker.started = true;
      give(worker);
    }
  });
  return {
    check: (kind, path, bytes) => new Promise((resolve) => {
      queue.push([kind, path, bytes, resolve]);
      pump();
    }),
    end: () => {
      for (const worker of workers.splice(0)) worker.terminate();
    },
  };
}

// Every sound file decoded once, at load, as soon as it has passed the game's check, as the game
// fills a sound buffer for each: a button's sound then plays from its samples at once. Tracks are
// not decoded: they stream. Resolves to its samples, or to the line that says the browser cannot
// decode it.
let soundDecoder = null;
function decodeSound(path, bytes) {
  soundDecoder = soundDecoder || new OfflineAudioContext(1, 1, 44100);
  return soundDecoder.decodeAudioData(bytes.slice().buffer).then(
    (samples) => ({ samples }),
    (error) => ({ line: `vaelmoor: the browser cannot decode "${path}": ${error.message}` }));
}

// The samples by id, in the walk's order so that a later file of an id wins; a file the browser
// cannot decode leaves its id as it was, as a failed load does in the game, and its line printed.
async function soundsById(decodes) {
  const byId = new Map();
  for (const { id, samples, line } of await Promise.all(decodes)) {
    if (line) console.error(line);
    if (samples) byId.set(id, samples);
  }
  window.vaelmoorSounds = byId;
  return byId;
}

async function main() {
  // The bar moved once a frame, not for each of the download's many parts. None once the game
  // draws.
  let loading = true;
  let share = null;
  const progress = (received) => {
    if (share === null) {
      requestAnimationFrame(() => {
        if (loading) showProgress(share);
        share = null;
      });
    }
    share = received;
  };
  let indexed = null;
  const indexPromise = new Promise((resolve) => {
    indexed = resolve;
  });
  const arrived = [];  // by the entry's place in the index: its arrival's resolve
  const pack = fetchPack('assets.pack', {
    // Each media file judged as soon as it is in, the module on the page up or not, and each
    // image not refused decoded at once.
    index: (index) => {
      index.entries.forEach((entry, position) => {
        if (entry.folder) return;
        entry.arrival = new Promise((resolve) => {
          arrived[position] = resolve;
        });
        if (entry.kind !== Kind.image && entry.kind !== Kind.sound && entry.kind !== Kind.music) return;
        entry.refusal = entry.arrival.then((bytes) => checking.check(entry.kind, entry.path, bytes));
        // A refused file stays as a failed load.
        entry.passed = entry.refusal.then((refusal) => (refusal ? null : entry.arrival));
        if (entry.kind === Kind.image) {
          entry.bitmap = entry.passed.then((bytes) => bytes && createImageBitmap(new Blob([bytes])))
            .catch(() => null);
        } else if (entry.kind === Kind.sound) {
          entry.sound = entry.passed.then((bytes) => (bytes ? decodeSound(entry.path, bytes) : {}));
        }
      });
      indexed(index);
    },
    loading: async (bytes) => {
      try {
        showLoading(await createImageBitmap(new Blob([bytes])));
      } catch (error) {
        console.log(`vaelmoor: loading picture: ${error.message}`);
      }
    },
    progress,
    file: (position, bytes) => arrived[position](bytes),
  }).then(() => performance.mark('vaelmoor:pack'));
  // The pack asked for first, the wasm compiled while it streams in; each media file is checked
  // as soon as its bytes are in and a checker is ready, each image decoded as soon as its check
  // has passed.
  const wasm = compileWasm();
  wasm.then(() => performance.mark('vaelmoor:compiled'));
  const modulePromise = wasm.then(loadModule);
  modulePromise.then(() => performance.mark('vaelmoor:module'), () => {});
  const checking = checker(wasm, modulePromise);
  const index = await Promise.race([indexPromise, pack.then(() => indexPromise)]);
  const module = await modulePromise;

  const call = (name, ...args) => module.ccall(name, 'string', args.map(() => 'number'), args);
  const put = (entry, bytes) => {
    const address = module._malloc(bytes.length || 1);
    module.HEAPU8.set(bytes, address);
    module.ccall('vm_put_bytes', null, ['number', 'number', 'number'], [entry, address, bytes.length]);
    module._free(address);
  };
  module.ccall('vm_reset', null, [], []);
  const images = new Map();
  const musicUrls = new Map();
  const refusals = [];
  const decodes = [];
  const soundFiles = [];
  const tracks = [];
  const puts = [];
  for (const item of index.entries) {
    const entry = module.ccall('vm_add', 'number', ['string', 'string', 'number'],
                               [item.key, item.path, item.folder ? 1 : 0]);
    if (entry < 0) throw new Error(JSON.parse(module.ccall('vm_answer', 'string', [], [])).error);
    if (item.folder) continue;
    const id = module.ccall('vm_id', 'string', ['number'], [entry]);
    if (item.kind === Kind.font || item.kind === Kind.text || item.kind === Kind.scene) {
      puts.push(item.arrival.then((bytes) => put(entry, bytes)));
    } else if (item.kind === Kind.image) {
      refusals.push(item.refusal);
      decodes.push(item.bitmap.then((bitmap) => ({ entry, id, bitmap })));
    } else if (item.kind === Kind.sound) {
      refusals.push(item.refusal);
      soundFiles.push(item.sound.then((decoded) => ({ id, ...decoded })));
    } else if (item.kind === Kind.music) {
      refusals.push(item.refusal);
      tracks.push(item.passed.then((bytes) => bytes && [id, bytes]));
    }
  }
  // The texts and scenes read as soon as they are in, while the media are still being judged:
  // what that answers is carried out in its turn, after the media's lines.
  const loaded = Promise.all(puts).then(() => call('vm_load'));
  await pack;
  // The lines the game prints on its error stream, in its order.
  for (const line of await Promise.all(refusals)) if (line) console.error(line);
  checking.end();
  performance.mark('vaelmoor:checked');
  const sounds = soundsById(soundFiles).then((byId) => {
    performance.mark('vaelmoor:sounds');
    return byId;
  });
  for (const track of await Promise.all(tracks)) {
    if (track) musicUrls.set(track[0], URL.createObjectURL(new Blob([track[1]])));
  }
  const loadAnswer = await loaded;
  // In the walk's order, so that a later file of the same id wins as in the game.
  for (const { entry, id, bitmap } of await Promise.all(decodes)) {
    if (!bitmap) continue;  // as a failed load: an earlier image of the id stays
    images.set(id, bitmap);
    module.ccall('vm_put_image', null, ['number', 'number', 'number'],
                 [entry, bitmap.width, bitmap.height]);
  }

  performance.mark('vaelmoor:images');
  await sounds;
  const music = new Music(musicUrls);
  const glyphs = new Map();
  let over = false;
  let frames = 0;
  const carry = (answer) => {
    const step = JSON.parse(answer);
    if (step !== null && !over) over = !carryOut(step, music);
  };
  const draw = () => {
    if (over) return;
    const answer = call('vm_frame');
    const frame = JSON.parse(answer);
    if (frame === null) return;
    if (frame.error) {
      carry(answer);
      return;
    }
    drawFrame(frame, images, glyphs, module.HEAPU8);
    frames += 1;
    document.body.dataset.frames = String(frames);
  };
  const input = (kind, [x, y] = [0, 0]) => {
    if (!over) carry(module.ccall('vm_input', 'string', ['number', 'number', 'number'], [kind, x, y]));
  };
  loading = false;
  progressBar.hidden = true;
  carry(loadAnswer);
  if (!over) carry(call('vm_start'));
  performance.mark('vaelmoor:started');
  draw();
  performance.mark('vaelmoor:frame');
  if (over) return;
  setState('playing');
  listen({
    gesture: () => music.gesture(),
    pointer: (at) => input(InputKind.moved, at),
    release: (at) => input(InputKind.released, at),
    escape: () => input(InputKind.escape),
    draw,
  });
}

// Whether the game draws a sprite as a quad on whole pixels (app/Renderer.cpp, OnWholePixels):
// then every pixel's centre lies inside a texel and the canvas picks the texel the game does.
function onWholePixels(x, y, scale) {
  return Number.isInteger(x) && Number.isInteger(y) && Number.isInteger(scale) && scale >= 1 &&
         scale <= 64;
}

// An image's pixels, read back once.
const texelCache = new WeakMap();
function texelsOf(bitmap) {
  let texels = texelCache.get(bitmap);
  if (!texels) {
    const image = document.createElement('canvas');
    image.width = bitmap.width;
    image.height = bitmap.height;
    const imageContext = image.getContext('2d');
    imageContext.drawImage(bitmap, 0, 0);
    texels = imageContext.getImageData(0, 0, bitmap.width, bitmap.height);
    texelCache.set(bitmap, texels);
  }
  return texels;
}

// Anywhere else, a pixel's centre can fall on the edge between two texels (a sprite halved), and
// which one the game shows is settled by the float rounding of its OpenGL driver, Mesa's
// llvmpipe: texture coordinates normalised by the texture matrix SFML loads (1 / size), corners
// through SFML's view and the viewport, each of the sprite's two triangles set up as a plane of
// its own, interpolated at pixel centres with fused multiply-adds and cut to a texel index. That
// arithmetic, float for float, gives the image the sprite covers, built once per sprite and place.
const placedSprites = new Map();
const f32 = Math.fround;
const fma32 = (a, b, c) => f32(a * b + c);  // float operands: the product is exact in a double

// The plane a * x + b * y + c through the three corners' values of one coordinate, as llvmpipe's
// triangle setup computes it: corner 0 its origin, taken at the pixel centre's offset.
function planeOf(corners, values) {
  const [[x0, y0], [x1, y1], [x2, y2]] = corners;
  const dx01 = f32(x0 - x1);
  const dy01 = f32(y0 - y1);
  const dx20 = f32(x2 - x0);
  const dy20 = f32(y2 - y0);
  const ooa = f32(1 / f32(f32(dx01 * dy20) - f32(dy01 * dx20)));
  const da01 = f32(values[0] - values[1]);
  const da20 = f32(values[2] - values[0]);
  const dadx = f32(f32(da01 * f32(dy20 * ooa)) - f32(da20 * f32(dy01 * ooa)));
  const dady = f32(f32(f32(dx01 * ooa) * da20) - f32(f32(dx20 * ooa) * da01));
  const a0 = f32(values[0] - f32(f32(dadx * f32(x0 - 0.5)) + f32(dady * f32(y0 - 0.5))));
  return (x, y) => fma32(dady, y, fma32(dadx, x, a0));
}

// The sprite showing rect ([left, top, width, height], negative sizes mirrored) of the texels
// (ImageData) at x, y by scale: the image of the window pixels it covers and their top left, or
// null when it covers none.
function placeSprite(texels, rect, x, y, scale) {
  const [left, top, width, height] = rect;
  // SFML's view of 1280 x 720 and the viewport, into the driver's window, whose y runs up.
  const a = f32(2 / kWidth);
  const b = f32(-2 / kHeight);
  const c = f32(-a * (kWidth / 2));
  const d = f32(-b * (kHeight / 2));
  const windowX = (px) => fma32(f32(f32(a * px) + c), kWidth / 2, kWidth / 2);
  const windowY = (py) => fma32(f32(f32(b * py) + d), kHeight / 2, kHeight / 2);
  const x0 = f32(x);
  const y0 = f32(y);
  const x1 = f32(f32(scale * Math.abs(width)) + x0);
  const y1 = f32(f32(scale * Math.abs(height)) + y0);
  const sx = f32(1 / texels.width);
  const sy = f32(1 / texels.height);
  // Corners in the order of SFML's strip, split into triangles 0 1 2 and 2 1 3.
  const corners = [[x0, y0, left, top], [x0, y1, left, top + height], [x1, y0, left + width, top],
                   [x1, y1, left + width, top + height]]
                    .map(([px, py, u, v]) => [windowX(px), windowY(py), f32(u * sx), f32(v * sy)]);
  // Drawn with y running up, each triangle turns the other way round: llvmpipe swaps its first
  // two corners.
  const triangles = [[corners[1], corners[0], corners[2]], [corners[1], corners[2], corners[3]]]
                      .map((three) => ({ s: planeOf(three, three.map((corner) => corner[2])),
                                         t: planeOf(three, three.map((corner) => corner[3])) }));
  // Covered: centres from the left edge up to the right one, and below the top edge down to the
  // bottom one (the rasterizer's rule in a window whose y runs up), edges snapped to 1/256 pixel.
  const snap = (value) => Math.round(value * 256) / 256;
  const [leftEdge, rightEdge] = [snap(corners[0][0]), snap(corners[2][0])];
  const [bottomEdge, topEdge] = [snap(corners[1][1]), snap(corners[0][1])];
  const firstX = Math.max(0, Math.ceil(leftEdge - 0.5));
  const endX = Math.min(kWidth, Math.ceil(rightEdge - 0.5));
  const firstRow = Math.max(0, Math.ceil(bottomEdge - 0.5));
  const endRow = Math.min(kHeight, Math.ceil(topEdge - 0.5));
  if (endX <= firstX || endRow <= firstRow) return null;
  const image = document.createElement('canvas');
  image.width = endX - firstX;
  image.height = endRow - firstRow;
  const out = new ImageData(image.width, image.height);
  const [, [dx1, dy1], [dx2, dy2]] = corners;
  const texel = (value, size) => Math.min(size - 1, Math.max(0, Math.trunc(f32(value * size))));
  for (let row = firstRow; row < endRow; ++row) {
    for (let px = firstX; px < endX; ++px) {
      // Which side of the diagonal from corner 1 to corner 2 the centre lies on.
      const side = (dx2 - dx1) * (row + 0.5 - dy1) - (dy2 - dy1) * (px + 0.5 - dx1);
      const plane = triangles[side > 0 ? 0 : 1];
      const from = (texel(plane.t(px, row), texels.height) * texels.width +
                    texel(plane.s(px, row), texels.width)) * 4;
      const to = ((endRow - 1 - row) * image.width + (px - firstX)) * 4;
      for (let k = 0; k < 4; ++k) out.data[to + k] = texels.data[from + k];
    }
  }
  image.getContext('2d').putImageData(out, 0, 0);
  return { image, left: firstX, top: kHeight - endRow };
}

// The frame the module composed (web/FrameJson.hpp), drawn as the game's renderer draws it.
function drawFrame(frame, images, glyphs, heap) {
  for (const [glyph, width, height, address] of frame.newGlyphs) {
    const image = document.createElement('canvas');
    image.width = width;
    image.height = height;
    const pixels = new Uint8ClampedArray(heap.buffer, address, width * height * 4);
    image.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    glyphs.set(glyph, image);
  }
  context.fillStyle = '#000';
  context.fillRect(0, 0, kWidth, kHeight);
  context.imageSmoothingEnabled = false;
  const background = images.get(frame.background);
  if (background) context.drawImage(background, 0, 0, kWidth, kHeight);
  for (const [texture, left, top, width, height, x, y, scale] of frame.sprites) {
    const bitmap = images.get(frame.textures[texture]);
    if (!bitmap || width === 0 || height === 0) continue;
    if (onWholePixels(x, y, scale) && width > 0 && height > 0) {
      context.drawImage(bitmap, left, top, width, height, x, y, width * scale, height * scale);
      continue;
    }
    const key = [frame.textures[texture], left, top, width, height, x, y, scale].join(' ');
    let placed = placedSprites.get(key);
    if (!placed) {
      placed = placeSprite(texelsOf(bitmap), [left, top, width, height], x, y, scale);
      placedSprites.set(key, placed);
    }
    if (placed) context.drawImage(placed.image, placed.left, placed.top);
  }
  // SFML samples its glyph page smoothly.
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'low';
  for (const [glyph, x, y, width, height] of frame.glyphs) {
    context.drawImage(glyphs.get(glyph), x, y, width, height);
  }
}

// The page's events as the game's window gives them (app/GameWindow): a release and Escape as
// they come, and once a pass (an animation frame after them) a look at where the pointer is, then
// the frame. So a scene entered shows the hover of the pointer where it rests, as on the desktop,
// and a release in the pass that entered it falls on a scene not drawn yet.
function listen(game) {
  let pointer = null;  // picture pixels; unknown until the pointer first moves over the page
  let due = false;
  const pass = () => {
    due = false;
    if (pointer) game.pointer(pointer);
    game.draw();
  };
  const later = () => {
    if (!due) requestAnimationFrame(pass);
    due = true;
  };
  // Window pixels as the desktop's are: whole pixels of the 1280 x 720 picture, beyond it off
  // the picture (the letterbox is outside the game's window).
  const at = (event) => {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * kWidth / box.width),
            Math.floor((event.clientY - box.top) * kHeight / box.height)];
  };
  window.addEventListener('pointermove', (event) => {
    pointer = at(event);
    later();
  });
  document.documentElement.addEventListener('pointerleave', () => {
    pointer = [-1, -1];
    later();
  });
  canvas.addEventListener('pointerdown', game.gesture);
  canvas.addEventListener('pointerup', (event) => {
    if (event.button !== 0) return;
    pointer = at(event);
    // A tap has no motion before it: it is a press and release where it lands.
    if (event.pointerType !== 'mouse') game.pointer(pointer);
    game.release(pointer);
    later();
  });
  window.addEventListener('keydown', (event) => {
    game.gesture();
    if (event.key !== 'Escape') return;
    game.escape();
    later();
  });
}

main().catch((error) => {
  const line = `vaelmoor: error: ${error.message}`;
  console.error(line);
  showLine(line, false);
  setState('error');
});

// The browser shell: what only the browser has. It fetches the asset pack, shows the loading
// picture with a progress bar, decodes the images, hands the content to the module, turns the
// page's events into the session's input, draws the frames the module composes, and plays the
// music its steps name. Every rule of play is the module's (Glue.cpp).
import createVaelmoor from './vaelmoor.js';

const kWidth = 1280;
const kHeight = 720;
// AssetKind's order (assets/AssetKinds.hpp).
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

// The pack (web/pack/main.cpp), read as it arrives: onLoading gets the loading picture's bytes
// as soon as they are in, onProgress the share received.
async function fetchPack(url, onLoading, onProgress) {
  const response = await fetch(url);
  if (!response.ok) {
    throw new Error(`${url}: ${response.status} ${response.statusText}`);
  }
  const reader = response.body.getReader();
  let buffer = new Uint8Array(1 << 20);
  let length = 0;
  let index = null;
  let dataStart = 0;
  let total = 0;
  let loadingShown = false;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (length + value.length > buffer.length) {
      const grown = new Uint8Array(Math.max(buffer.length * 2, length + value.length));
      grown.set(buffer.subarray(0, length));
      buffer = grown;
    }
    buffer.set(value, length);
    length += value.length;
    if (index === null && length >= 12) {
      const magic = new TextDecoder().decode(buffer.subarray(0, 8));
      if (magic !== 'VMPACK1\n') throw new Error(`${url}: not an asset pack`);
      const indexLength = new DataView(buffer.buffer).getUint32(8, true);
      if (length >= 12 + indexLength) {
        index = JSON.parse(new TextDecoder().decode(buffer.subarray(12, 12 + indexLength)));
        dataStart = 12 + indexLength;
        total = dataStart;
        for (const entry of index.entries) total = Math.max(total, dataStart + entry.offset + entry.size);
        if (total > buffer.length) {
          const grown = new Uint8Array(total);
          grown.set(buffer.subarray(0, length));
          buffer = grown;
        }
      }
    }
    if (index !== null) {
      if (!loadingShown && index.loading && length >= dataStart + index.loading.size) {
        loadingShown = true;
        onLoading(buffer.slice(dataStart, dataStart + index.loading.size));
      }
      onProgress(length / total);
    }
  }
  if (index === null) throw new Error(`${url}: the pack ends before its index`);
  const bytesOf = (entry) => buffer.subarray(dataStart + entry.offset,
                                             dataStart + entry.offset + entry.size);
  return { index, bytesOf };
}

let loadingPicture = null;
function drawLoading(progress) {
  context.fillStyle = '#000';
  context.fillRect(0, 0, kWidth, kHeight);
  if (loadingPicture) context.drawImage(loadingPicture, 0, 0, kWidth, kHeight);
  const width = kWidth / 2;
  const left = (kWidth - width) / 2;
  const top = kHeight - 48;
  context.fillStyle = 'rgba(0, 0, 0, 0.6)';
  context.fillRect(left - 2, top - 2, width + 4, 12);
  context.fillStyle = '#fff';
  context.fillRect(left, top, width * Math.min(progress, 1), 8);
}

// One track at a time, streamed by an <audio> element through Web Audio; the browser lets it
// sound only from the player's first gesture, when the track due then starts from its beginning.
class Music {
  constructor(urls) {
    this.urls = urls;
    this.element = new Audio();
    this.playing = '';
    this.gestured = false;
  }
  gesture() {
    if (this.gestured) return;
    this.gestured = true;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (AudioContext) {
      this.audio = new AudioContext();
      this.audio.createMediaElementSource(this.element).connect(this.audio.destination);
    }
    if (this.playing) this.begin();
  }
  begin() {
    this.element.currentTime = 0;
    this.element.play().catch((error) => console.log(`vaelmoor: music: ${error.message}`));
  }
  follow(step) {
    if (step.stop && step.stop === this.playing) {
      this.element.pause();
      this.playing = '';
    }
    if (step.start) {
      const url = this.urls.get(step.start);
      this.playing = url ? step.start : '';
      if (url) {
        this.element.src = url;
        if (this.gestured) this.begin();
      }
    }
    window.vaelmoorMusic.push({ stop: step.stop, start: step.start, gestured: this.gestured });
  }
}

// The game's refusals of an image, sound or track file (media/MediaBytes.hpp), judged on its bytes
// before the browser decodes them: a header that claims more than the file holds, a PNG whose
// data inflates far past its pixels. The line the game prints goes to the console, as the game
// prints it on its error stream, and the entry stays as a failed load. True when refused.
function refuseMedia(module, entry, bytes) {
  const address = module._malloc(bytes.length || 1);
  module.HEAPU8.set(bytes, address);
  const line = module.ccall('vm_refusal', 'string', ['number', 'number', 'number'],
                            [entry, address, bytes.length]);
  module._free(address);
  if (line) console.error(line);
  return line !== '';
}

// Every sound file decoded once, at load, as the game fills a sound buffer for each: a button's
// sound then plays from its samples at once. Tracks are not decoded: they stream. Resolves to
// the samples by id, in the walk's order so that a later file of an id wins; a file the browser
// cannot decode leaves its id as it was, as a failed load does in the game.
async function decodeSounds(sounds) {
  const decoder = new OfflineAudioContext(1, 1, 44100);
  const decoded = await Promise.all(sounds.map(({ id, path, bytes }) =>
    decoder.decodeAudioData(bytes.slice().buffer).then(
      (samples) => ({ id, samples }),
      (error) => {
        console.error(`vaelmoor: the browser cannot decode "${path}": ${error.message}`);
        return { id, samples: null };
      })));
  const byId = new Map();
  for (const { id, samples } of decoded) if (samples) byId.set(id, samples);
  window.vaelmoorSounds = byId;
  return byId;
}

async function main() {
  const pack = fetchPack('assets.pack', async (bytes) => {
    try {
      loadingPicture = await createImageBitmap(new Blob([bytes]));
      drawLoading(0);
    } catch (error) {
      console.log(`vaelmoor: loading picture: ${error.message}`);
    }
  }, drawLoading);
  const module = await createVaelmoor();
  const { index, bytesOf } = await pack;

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
  const decodes = [];
  const soundFiles = [];
  for (const item of index.entries) {
    const entry = module.ccall('vm_add', 'number', ['string', 'string', 'number'],
                               [item.key, item.path, item.folder ? 1 : 0]);
    if (entry < 0) throw new Error(JSON.parse(module.ccall('vm_answer', 'string', [], [])).error);
    if (item.folder) continue;
    const id = module.ccall('vm_id', 'string', ['number'], [entry]);
    const kind = module.ccall('vm_kind', 'number', ['number'], [entry]);
    const bytes = bytesOf(item);
    const media = kind === Kind.image || kind === Kind.sound || kind === Kind.music;
    if (media && refuseMedia(module, entry, bytes)) continue;
    if (kind === Kind.image) {
      decodes.push(createImageBitmap(new Blob([bytes])).then(
        (bitmap) => ({ entry, id, bitmap }), () => ({ entry, id, bitmap: null })));
    } else if (kind === Kind.sound) {
      soundFiles.push({ id, path: item.path, bytes });
    } else if (kind === Kind.music) {
      musicUrls.set(id, URL.createObjectURL(new Blob([bytes])));
    } else if (kind === Kind.font || kind === Kind.text || kind === Kind.scene) {
      put(entry, bytes);
    }
  }
  const sounds = decodeSounds(soundFiles);
  // In the walk's order, so that a later file of the same id wins as in the game.
  for (const { entry, id, bitmap } of await Promise.all(decodes)) {
    if (bitmap === null) continue;  // as a failed load: an earlier image of the id stays
    images.set(id, bitmap);
    module.ccall('vm_put_image', null, ['number', 'number', 'number'],
                 [entry, bitmap.width, bitmap.height]);
  }

  await sounds;
  const music = new Music(musicUrls);
  const glyphs = new Map();
  let over = false;
  let frames = 0;
  const carry = (answer) => {
    const step = JSON.parse(answer);
    if (step === null) return;
    if (step.error) {
      console.error(step.error);
      showLine(step.error, false);
      setState('error');
      over = true;
      return;
    }
    for (const line of step.trace) console.log(line);
    music.follow(step);
    if (step.close) {
      over = true;
      music.element.pause();
      setState('over');
      showLine('The game has ended.', true);
    }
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
    for (const [glyph, width, height, address] of frame.newGlyphs) {
      const image = document.createElement('canvas');
      image.width = width;
      image.height = height;
      const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, address, width * height * 4);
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
      // A negative size mirrors: the rectangle runs back from its edge.
      const sx = width < 0 ? -1 : 1;
      const sy = height < 0 ? -1 : 1;
      const w = Math.abs(width);
      const h = Math.abs(height);
      context.save();
      context.translate(x + (sx < 0 ? w * scale : 0), y + (sy < 0 ? h * scale : 0));
      context.scale(sx, sy);
      context.drawImage(bitmap, width < 0 ? left + width : left, height < 0 ? top + height : top,
                        w, h, 0, 0, w * scale, h * scale);
      context.restore();
    }
    // SFML samples its glyph page smoothly.
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';
    for (const [glyph, x, y, width, height] of frame.glyphs) {
      context.drawImage(glyphs.get(glyph), x, y, width, height);
    }
    frames += 1;
    document.body.dataset.frames = String(frames);
  };
  const input = (kind, x = 0, y = 0) => {
    if (over) return;
    carry(module.ccall('vm_input', 'string', ['number', 'number', 'number'], [kind, x, y]));
    draw();
  };
  // Window pixels as the desktop's are: whole pixels of the 1280 x 720 picture.
  const at = (event) => {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * kWidth / box.width),
            Math.floor((event.clientY - box.top) * kHeight / box.height)];
  };
  canvas.addEventListener('pointermove', (event) => input(InputKind.moved, ...at(event)));
  canvas.addEventListener('pointerdown', () => music.gesture());
  canvas.addEventListener('pointerup', (event) => {
    if (event.button !== 0) return;
    // A tap has no motion before it: it is a press and release where it lands.
    if (event.pointerType !== 'mouse') input(InputKind.moved, ...at(event));
    input(InputKind.released, ...at(event));
  });
  window.addEventListener('keydown', (event) => {
    music.gesture();
    if (event.key === 'Escape') input(InputKind.escape);
  });

  carry(call('vm_start'));
  draw();
  if (!over) setState('playing');
}

window.vaelmoorMusic = [];
main().catch((error) => {
  const line = `vaelmoor: error: ${error.message}`;
  console.error(line);
  showLine(line, false);
  setState('error');
});

// The browser shell's figures for scripts/bench, in Debian's Chromium, headless, from a loopback
// server: the engine's payload gzipped; page open to the main menu's first frame against a floor
// page (floor.html) that fetches the same pack and decodes the same images with no engine; the
// hover change on the 1,000-sprite scene; the memory held after loading a pack with a 10-minute
// track. Prints JSON.
// Usage: node bench.mjs SITE PACK_EXE BUNDLED_ASSETS CONTENT   (CONTENT: vaelmoor-bench-gen's --out)
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const [site, packExe, bundled, content] = process.argv.slice(2);
const runs = Number(process.env.VAELMOOR_WEB_BENCH_RUNS || 5);
const here = path.dirname(fileURLToPath(import.meta.url));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const payload = {};
// Every file of the site but the pack: the page, its scripts and the module.
for (const file of readdirSync(site).filter((name) => !name.startsWith('assets.pack'))) {
  const bytes = readFileSync(path.join(site, file));
  payload[file] = { bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
}
payload.totalGzipped = Object.values(payload).reduce((sum, file) => sum + file.gzipped, 0);

// A site per tree: the shell, the floor page and the tree's pack.
const work = path.join(os.tmpdir(), `vaelmoor-web-bench-${process.pid}`);
const siteOf = (name, assets) => {
  const dir = path.join(work, name);
  mkdirSync(dir, { recursive: true });
  for (const file of readdirSync(site)) copyFileSync(path.join(site, file), path.join(dir, file));
  copyFileSync(path.join(here, 'floor.html'), path.join(dir, 'floor.html'));
  const made = spawnSync(packExe, [assets, path.join(dir, 'assets.pack')], { stdio: 'inherit' });
  if (made.status !== 0) throw new Error(`${packExe} ${assets}: status ${made.status}`);
  return dir;
};

const browser = await chromium.launch({
  executablePath: process.env.VAELMOOR_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox'],
});
// The moment the page's first frame is drawn (data-frames set), from navigation start.
const firstFrameProbe = () => {
  new MutationObserver(() => {
    if (document.body && document.body.dataset.frames && window.firstFrameMs === undefined) {
      window.firstFrameMs = performance.now();
    }
  }).observe(document, { attributes: true, subtree: true });
};
// A fresh context each time: nothing cached from the run before.
async function open(url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.addInitScript(firstFrameProbe);
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrameMs !== undefined ||
                                   document.body.dataset.state === 'error', null, { timeout: 120000 });
  return { context, page, ms: await page.evaluate(() => window.firstFrameMs) };
}

const server = {};
const result = { payload, firstFrame: {}, hover: {}, memory: {} };
try {
  for (const [name, assets] of [['bundled', bundled], ['load pack', path.join(content, 'load', 'Assets')]]) {
    const { url, close } = await serve(siteOf(name.replace(' ', '-'), assets));
    server[name] = close;
    const ours = [];
    const floor = [];
    for (let run = 0; run < runs; ++run) {
      for (const [page, into] of run % 2 ? [['floor.html', floor], ['index.html', ours]]
                                         : [['index.html', ours], ['floor.html', floor]]) {
        const opened = await open(`${url}/${page}`);
        into.push(opened.ms);
        await opened.context.close();
      }
    }
    result.firstFrame[name] = { oursMs: median(ours), floorMs: median(floor),
                                ratio: median(ours) / median(floor), ours, floor };
  }

  // The pointer onto a button and off it again; the time from the event to the frame drawn
  // (the handler draws at once), and to the next animation frame after it.
  {
    const { url, close } = await serve(siteOf('frame', path.join(content, 'frame-1000-shared', 'Assets')));
    server.frame = close;
    const { context, page } = await open(`${url}/index.html`);
    const times = await page.evaluate(async (count) => {
      const canvas = document.getElementById('game');
      const box = canvas.getBoundingClientRect();
      const move = (x, y) => canvas.dispatchEvent(new PointerEvent('pointermove', {
        clientX: box.left + x * box.width / 1280, clientY: box.top + y * box.height / 720,
        bubbles: true, pointerType: 'mouse' }));
      const handled = [];
      const shown = [];
      for (let i = 0; i < count; ++i) {
        const [x, y] = i % 2 === 0 ? [100, 100] : [1275, 715];
        const frames = Number(document.body.dataset.frames);
        const start = performance.now();
        move(x, y);
        handled.push(performance.now() - start);
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        shown.push(performance.now() - start);
        if (Number(document.body.dataset.frames) !== frames + 1) throw new Error('no new frame');
      }
      return { handled, shown };
    }, 2 * 40);
    result.hover = { handledMs: median(times.handled), toNextFrameMs: median(times.shown) };
    await context.close();
  }

  // The renderer processes' memory, and the module's, after the page has loaded.
  const renderers = () => readdirSync('/proc').filter((name) => {
    try {
      return /^\d+$/.test(name) && readFileSync(`/proc/${name}/cmdline`, 'utf8').includes('--type=renderer');
    } catch {
      return false;  // gone meanwhile
    }
  });
  const rssOf = (pid) => {
    const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return rss ? Number(rss[1]) * 1024 : 0;
  };
  for (const [name, assets] of [['small pack', path.join(content, 'long-track', 'Assets')]]) {
    const dir = siteOf('long-track', assets);
    const { url, close } = await serve(dir);
    server.memory = close;
    // The module's memory, whether it makes it or the module exports it.
    const wasmProbe = () => {
      const Memory = WebAssembly.Memory;
      WebAssembly.Memory = function (...args) {
        window.wasmMemory = new Memory(...args);
        return window.wasmMemory;
      };
      for (const name of ['instantiate', 'instantiateStreaming']) {
        const original = WebAssembly[name];
        WebAssembly[name] = async (...args) => {
          const made = await original.apply(WebAssembly, args);
          // Minified builds export the memory under a short name: find it by its type.
          const exports = (made.instance || made).exports;
          const exported = Object.values(exports).find((value) => value instanceof Memory);
          if (exported) window.wasmMemory = exported;
          return made;
        };
      }
    };
    const before = new Set(renderers());
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.addInitScript(wasmProbe);
    await page.addInitScript(firstFrameProbe);
    await page.goto(`${url}/index.html`);
    await page.waitForFunction(() => window.firstFrameMs !== undefined, null, { timeout: 120000 });
    await page.waitForTimeout(1000);
    const session = await context.newCDPSession(page);
    await session.send('HeapProfiler.collectGarbage');
    await session.send('Performance.enable');
    const { metrics } = await session.send('Performance.getMetrics');
    const jsHeap = (metrics.find((metric) => metric.name === 'JSHeapUsedSize') || {}).value || 0;
    const wasm = await page.evaluate(() => (window.wasmMemory ? window.wasmMemory.buffer.byteLength : 0));
    const track = readdirSync(path.join(assets, 'Music')).map((file) => statSync(path.join(assets, 'Music', file)).size);
    result.memory[name] = {
      trackSeconds: 600, trackFileBytes: track[0], packBytes: statSync(path.join(dir, 'assets.pack')).size,
      pcmBytes: 600 * 44100 * 2 * 4, jsHeapBytes: jsHeap, wasmMemoryBytes: wasm,
      // The page's own renderer: the one started for it.
      rendererRssBytes: renderers().filter((pid) => !before.has(pid)).reduce((sum, pid) => sum + rssOf(pid), 0),
    };
    await context.close();
  }
} finally {
  await browser.close();
  for (const close of Object.values(server)) close();
  rmSync(work, { recursive: true, force: true });
}
console.log(JSON.stringify(result, null, 2));

// The page's first seconds in Chromium, Firefox ESR and WebKitGTK, started
// cold (every user cache empty, as on a fresh machine: Mesa's shaders, the
// browsers' caches, GStreamer's registry, fontconfig's) and warm (the
// same caches again): when the module starts and the first frame comes,
// what the first frame's callback costs, the longest wait between frames
// in the first three seconds, and whether the ticks kept to the clock
// through it. Prints a table and, last, one JSON line.
//
//   node bench/cold_start.mjs BUILD-DIR [STARTS]
//
// Beside the page, each engine starts the floor below the same way.
//
// Each start is a process of its own (`--one ENGINE HTML`), which opens a
// copy of the page with a probe at the top of its head: it wraps
// requestAnimationFrame, so that each frame of the page is timed and the
// ticks run are read right after it, and notes when the page hands over
// `window.kullerfeld`, just after its clock has started.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const engines = ['chromium', 'firefox', 'webkit'];
const SecondsWatched = 3;

const probe = `<script>
(() => {
  const frames = [];  // each frame: its start, the ticks run after it, its callback's ms
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    const page = window.kullerfeld;
    frames.push([start, page ? page.ticks() : -1, performance.now() - start]);
  });
  let page, started = -1;
  Object.defineProperty(window, 'kullerfeld', { configurable: true, get: () => page,
    set: (value) => { started = performance.now(); page = value; } });
  window.coldProbe = { frames, script: performance.now(), started: () => started };
})();
</script>
`;

async function one(engine, html) {
  const work = mkdtempSync(join(tmpdir(), `kullerfeld-cold-${engine}-`));
  const text = readFileSync(html, 'utf8');
  const at = text.indexOf('<head>') + '<head>'.length;
  const file = join(work, 'probe.html');
  writeFileSync(file, text.slice(0, at) + '\n' + probe + text.slice(at));
  const { launch } = await import(pathToFileURL(join(here, '../tests/web/engines', `${engine}.mjs`)).href);
  const launched = Date.now();
  const browser = await launch({ work });
  const opened = Date.now();
  const tab = await browser.open(pathToFileURL(file).href);
  const loaded = Date.now();
  try {
    for (const deadline = Date.now() + 30000; ; await new Promise((r) => setTimeout(r, 100))) {
      const watched = await tab.evaluate(() => {
        const f = window.coldProbe.frames;
        return f.length ? performance.now() - f[0][0] : 0;
      });
      if (watched > SecondsWatched * 1000) break;
      if (Date.now() > deadline) throw new Error(`${engine}: no ${SecondsWatched} s of frames within 30 s`);
    }
    const { frames, script, started } = await tab.evaluate(() => ({
      frames: window.coldProbe.frames, script: window.coldProbe.script, started: window.coldProbe.started(),
    }));
    const first = frames[0][0];
    const seen = frames.filter(([start]) => start - first <= SecondsWatched * 1000);
    const gaps = seen.slice(1).map(([start], i) => start - seen[i][0]);
    // Just after a frame, `now - ticks` is when the clock started, to the
    // millisecond: its spread is how far the ticks ever fell behind and
    // did not catch up.
    const starts = seen.filter(([, ticks]) => ticks >= 0).map(([start, ticks]) => start - ticks);
    return {
      launch_ms: opened - launched,
      load_ms: loaded - opened,
      script_ms: script,
      module_ms: started,
      first_frame_ms: first,
      first_callback_ms: frames[0][2],
      longest_gap_ms: Math.max(...gaps),
      gaps_over_50ms: gaps.filter((g) => g > 50).length,
      frames: seen.length,
      tick_drift_ms: Math.max(...starts) - Math.min(...starts),
    };
  } finally {
    await browser.close();
    rmSync(work, { recursive: true, force: true });
  }
}

// One start in a process of its own, with the user folders given.
function start(engine, html, home) {
  const env = {
    ...process.env,
    XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'),
    XDG_DATA_HOME: join(home, 'data'), XDG_STATE_HOME: join(home, 'state'),
  };
  const self = [fileURLToPath(import.meta.url), '--one', engine, html];
  const [command, args] = engine === 'webkit'
    ? [join(here, '../tests/support/own-display.sh'), [process.execPath, ...self]]
    : [process.execPath, self];
  return JSON.parse(execFileSync(command, args, { env }).toString().trim().split('\n').at(-1));
}

// The floor: the least page with the page's two elements, a canvas that
// draws a small square every frame and a range input fixed above it, its
// ticks counted the same way; what the engine does on its first frames
// for that is not the page's own.
const floorPage = `<!doctype html>
<html><head><meta charset="utf-8"><title>floor</title>
<style>body { margin: 0; overflow: hidden; } canvas, input { position: fixed; left: 0; top: 0; }
input { top: 450px; width: 554px; z-index: 1; }</style></head>
<body><input type="range"><canvas></canvas>
<script>
const canvas = document.querySelector('canvas');
canvas.width = innerWidth;
canvas.height = innerHeight;
const ctx = canvas.getContext('2d', { alpha: false });
const start = performance.now();
let ticks = 0;
function frame() {
  ticks = Math.floor(performance.now() - start);
  ctx.fillStyle = ticks % 2 ? 'red' : 'blue';
  ctx.fillRect(ticks % 300, 10, 20, 20);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
window.kullerfeld = { ticks: () => ticks };
</script></body></html>
`;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

if (process.argv[2] === '--one') {
  console.log(JSON.stringify(await one(process.argv[3], resolve(process.argv[4]))));
} else {
  const build = resolve(process.argv[2] ?? 'build');
  const starts = Number(process.argv[3] ?? 3);
  const pages = { page: `${build}/web/kullerfeld.html`, floor: join(mkdtempSync(join(tmpdir(), 'kullerfeld-floor-')), 'floor.html') };
  writeFileSync(pages.floor, floorPage);
  const figures = {};
  const columns = ['module_ms', 'first_frame_ms', 'first_callback_ms', 'longest_gap_ms', 'gaps_over_50ms', 'tick_drift_ms'];
  console.log(`medians of ${starts} starts each; times from navigation, gaps over the first ${SecondsWatched} s of frames`);
  const cell = (c) => String(c).padEnd(19);
  console.log(['engine', 'page', 'caches', ...columns].map(cell).join(''));
  for (const engine of engines) {
    for (const [name, html] of Object.entries(pages)) {
      const runs = { cold: [], warm: [] };
      for (let i = 0; i < starts; ++i) {
        const home = mkdtempSync(join(tmpdir(), 'kullerfeld-cold-home-'));
        try {
          runs.cold.push(start(engine, html, home));
          runs.warm.push(start(engine, html, home));
        } finally {
          rmSync(home, { recursive: true, force: true });
        }
      }
      for (const caches of ['cold', 'warm']) {
        const row = [engine, name, caches];
        for (const column of columns) {
          const value = Math.round(median(runs[caches].map((run) => run[column])) * 10) / 10;
          figures[`web.start.${engine}.${name}.${caches}.${column}`] = value;
          row.push(value);
        }
        console.log(row.map(cell).join(''));
      }
    }
  }
  rmSync(dirname(pages.floor), { recursive: true, force: true });
  console.log(JSON.stringify(figures));
}

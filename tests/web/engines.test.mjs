// The page's main paths in every browser engine: Debian's Chromium
// (playwright-core), Firefox ESR (puppeteer-core over WebDriver BiDi) and
// WebKitGTK (WebKitWebDriver through selenium-webdriver, on an X server of
// its own). One list of cases, run against the engine that
// KULLERFELD_ENGINE names, each through that engine's adapter in engines/:
// real mouse and key input from the driver,
// the page opened from disk.
//
//   KULLERFELD_ENGINE=firefox KULLERFELD_HTML=build/web/kullerfeld.html node --test tests/web/engines.test.mjs
//   KULLERFELD_ENGINE=webkit ... tests/support/own-display.sh node --test tests/web/engines.test.mjs
//
// Every case but the first opens the page with its clock held (see
// engines/held-clock.mjs), so that a state read after a step is the state
// of that step.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pageUrls } from './engines/held-clock.mjs';
import { linesUpTo } from './take_over_lines.mjs';

const engine = process.env.KULLERFELD_ENGINE;
const adapters = { chromium: './engines/chromium.mjs', firefox: './engines/firefox.mjs', webkit: './engines/webkit.mjs' };
if (!(engine in adapters)) throw new Error(`KULLERFELD_ENGINE must be one of ${Object.keys(adapters)}, not ${engine}`);
const html = resolve(process.env.KULLERFELD_HTML ?? 'build/web/kullerfeld.html');
const replayJs = resolve(process.env.KULLERFELD_REPLAY_JS ?? 'build/web/kullerfeld-replay.js');
const replayTool = process.env.KULLERFELD_REPLAY && resolve(process.env.KULLERFELD_REPLAY);
const work = mkdtempSync(join(tmpdir(), `kullerfeld-${engine}-`));
const urls = pageUrls(html, work);

let browser;
before(async () => {
  const { launch } = await import(adapters[engine]);
  browser = await launch({ work });
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

// Polls `fn` in the page until it returns something true, and returns that.
// The deadline is a first start's: on a machine whose caches are cold an
// engine may take seconds before its first frames.
async function until(tab, fn, what, ms = 20000) {
  for (const deadline = Date.now() + ms; ; await new Promise((r) => setTimeout(r, 25))) {
    const value = await tab.evaluate(fn);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited ${ms} ms for ${what}`);
  }
}

// The page with its clock held, started and a few frames on.
async function openHeld(size) {
  const tab = await browser.open(urls.held, size);
  await until(tab, () => window.kullerfeld !== undefined, 'the page to start');
  const run = (ms) => tab.evaluate((t) => window.heldClock.runFor(t), ms);
  await run(50);
  const state = () => tab.evaluate(() => window.kullerfeld.state());
  const cursor = () => tab.evaluate(() => getComputedStyle(document.querySelector('canvas')).cursor);
  const errors = () => tab.evaluate(() => [...window.heldClock.errors]);
  return { tab, run, state, cursor, errors };
}

// A point inside an obstacle ([L, T, W, H] in twips), CSS pixels from its
// top-left corner.
const inside = ([l, t], dx, dy) => [Math.round(l / 15) + dx, Math.round(t / 15) + dy];

// A session as a desktop recording holds it, with `dump` where the cases
// look; the replay tool's states at those times, and the script with its
// closing check.
const sessionLines = [
  'window 8310 7290 8430 7800',
  'tick 500', 'move 3600 3300 0 0', 'tick 100', 'down 3600 3300 1 0', 'dump',
  'tick 100', 'move 4500 3900 1 0', 'tick 100', 'up 4500 3900 1 0', 'dump',
  'tick 700', 'slider 40', 'dump',
  'tick 300', 'move 1500 1500 0 0', 'tick 10', 'down 1500 1500 1 0', 'up 1500 1500 1 0', 'tick 40', 'dblclick',
  'up 1500 1500 1 0', 'tick 1150', 'dump',
];
const dumpTimes = [600, 800, 1500, 3000];
function session() {
  const dumps = execFileSync(process.execPath, [replayJs, '-'], { input: sessionLines.join('\n') + '\n' })
    .toString().trim().split('\n').map((line) => JSON.parse(line));
  const script = sessionLines.filter((line) => line !== 'dump').join('\n') + `\nexpect ${JSON.stringify(dumps.at(-1))}\n`;
  return { script, dumps };
}

// The session's recording (or another script) dropped on the page as
// session.replay (or that name), playing.
async function openSession(tab, run, script = session().script, name = 'session.replay') {
  await tab.evaluate((text, named) => {
    const data = new DataTransfer();
    data.items.add(new File([text], named, { type: 'text/plain' }));
    document.querySelector('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, script, name);
  await until(tab, () => document.querySelector('[role=toolbar]') !== null, 'the player');
  await run(20);
}

const player = (tab, call, ...args) => tab.evaluate((c, a) => window.kullerfeld.player[c](...a), call, args);

// The export's downloads, caught in the page: each file the page hands a
// link to download, by name, with its bytes (base64).
async function catchDownloads(tab) {
  await tab.evaluate(() => {
    const blobs = new Map(), make = URL.createObjectURL;
    window.caught = [];
    URL.createObjectURL = (blob) => {
      const url = make(blob);
      blobs.set(url, blob);
      return url;
    };
    HTMLAnchorElement.prototype.click = function () {
      const blob = blobs.get(this.href);
      blob.arrayBuffer().then((bytes) => {
        const all = new Uint8Array(bytes);
        let text = '';
        for (let i = 0; i < all.length; i += 0x8000) text += String.fromCharCode(...all.subarray(i, i + 0x8000));
        window.caught.push({ name: this.download, type: blob.type, url: this.href, data: btoa(text) });
      });
    };
  });
}

// The export panel's button of that word, pressed.
const pressExport = (tab, word) => tab.evaluate((w) => {
  const panel = document.querySelector('dialog[aria-label=Export]');
  [...panel.querySelectorAll('button')].find((b) => b.textContent === w).click();
}, word);

// A GIF's frames: the screen's size, whether it loops, and each frame's
// delay (hundredths) and pixels (RGB, the frame's palette applied, the
// frames drawn over each other as a GIF viewer does with no disposal).
function readGif(bytes) {
  let at = 0;
  const byte = () => bytes[at++], word = () => bytes[at++] | (bytes[at++] << 8);
  assert.equal(bytes.subarray(0, 6).toString('latin1'), 'GIF89a');
  at = 6;
  const width = word(), height = word(), flags = byte();
  at += 2;
  let global = null;
  if (flags & 0x80) {
    global = bytes.subarray(at, at + 3 * (2 << (flags & 7)));
    at += global.length;
  }
  const screen = Buffer.alloc(width * height * 3);
  const frames = [];
  let loops = false, delay = 0;
  const blocks = () => {
    const parts = [];
    for (let n = byte(); n; n = byte()) parts.push(bytes.subarray(at, at += n));
    return Buffer.concat(parts);
  };
  for (;;) {
    const kind = byte();
    if (kind === 0x3b) break;
    if (kind === 0x21) {
      const label = byte(), data = blocks();
      if (label === 0xf9) delay = data[1] | (data[2] << 8);
      if (label === 0xff && data.subarray(0, 11).toString('latin1') === 'NETSCAPE2.0') loops = true;
      continue;
    }
    assert.equal(kind, 0x2c, `a GIF block at ${at - 1}`);
    const left = word(), top = word(), w = word(), h = word(), f = byte();
    let palette = global;
    if (f & 0x80) {
      palette = bytes.subarray(at, at + 3 * (2 << (f & 7)));
      at += palette.length;
    }
    const indices = unLzw(byte(), blocks(), w * h);
    for (let i = 0; i < w * h; ++i) {
      const to = 3 * ((top + Math.floor(i / w)) * width + left + (i % w));
      palette.copy(screen, to, 3 * indices[i], 3 * indices[i] + 3);
    }
    frames.push({ delay, pixels: Buffer.from(screen) });
  }
  return { width, height, loops, frames };
}
function unLzw(least, data, count) {
  const out = new Uint8Array(count), clear = 1 << least, end = clear + 1;
  let size = least + 1, table = [], previous = null, n = 0, bit = 0;
  const reset = () => {
    table = [];
    for (let i = 0; i < clear; ++i) table.push([i]);
    table.push(null, null);
    size = least + 1;
    previous = null;
  };
  reset();
  while (bit + size <= data.length * 8 && n < count) {
    let code = 0;
    for (let i = 0; i < size; ++i, ++bit) code |= ((data[bit >> 3] >> (bit & 7)) & 1) << i;
    if (code === clear) { reset(); continue; }
    if (code === end) break;
    const entry = code < table.length ? table[code] : [...previous, previous[0]];
    for (const v of entry) out[n++] = v;
    if (previous) table.push([...previous, entry[0]]);
    previous = entry;
    if (table.length === 1 << size && size < 12) ++size;
  }
  return out;
}

// The engines the export's cases run in. WebKitGTK's page, driven on Xvfb,
// crashes or hangs in its video encoder, and its GIF's frames differ from
// its own canvas around the recorded pointer.
const exportEngines = ['chromium', 'firefox'];

// The cases, each run in the engine under test on a page of its own
// (in the engines named after it, where it names them).
const cases = [
  ['the page as built starts, draws its obstacles and ticks with the real clock', async () => {
    const tab = await browser.open(urls.live);
    await until(tab, () => window.kullerfeld !== undefined, 'the page to start');
    // Each look is taken in a frame, just after the page's own frame
    // callback (registered before it, so run before it): the ticks run are
    // then the whole milliseconds since the clock started, and `now - ticks`
    // is the clock's start, give or take a millisecond. A page whose ticks
    // fell behind the clock and stayed behind (or ran ahead of it) shifts
    // that start for every look after. The first frames may be slow (an
    // engine compiling its shaders on a cold cache): the looks go on until
    // enough of the clock has passed, however long that takes.
    const inFrame = () => new Promise((done) => requestAnimationFrame(() => done([performance.now(), window.kullerfeld.ticks()])));
    const looks = [];
    for (const deadline = Date.now() + 20000; ; await new Promise((r) => setTimeout(r, 25))) {
      const [now, ticks] = await tab.evaluate(inFrame);
      if (ticks > 0) looks.push({ now, ticks, start: now - ticks });
      if (looks.length >= 10 && looks.at(-1).ticks - looks[0].ticks >= 400) break;
      if (Date.now() > deadline) throw new Error(`waited 20 s for 400 ticks in 10 frames: ${JSON.stringify(looks)}`);
    }
    const half = looks.length >> 1;
    const earliest = (part) => Math.min(...part.map((look) => look.start));
    // A look can only come late (the engine between the page's callback
    // and this one), never early: the earliest start of each half is the
    // clock's.
    const drift = earliest(looks.slice(half)) - earliest(looks.slice(0, half));
    assert.ok(Math.abs(drift) <= 3, `the clock's start moved by ${drift} ms across ${looks.at(-1).ticks - looks[0].ticks} ticks`);
    // Each obstacle's fill at its middle, where the ball is not.
    const { s, pixels } = await tab.evaluate(() => {
      const s = window.kullerfeld.state();
      const ctx = document.querySelector('canvas').getContext('2d');
      const pixels = [1, 2, 3, 4, 5].map((k) => {
        const [l, t, w, h] = s[`Hind${k}`].map((v) => v / 15);
        return [...ctx.getImageData(Math.floor(l + w / 2), Math.floor(t + h / 2), 1, 1).data.subarray(0, 3)];
      });
      return { s, pixels };
    });
    const fills = [[255, 255, 0], [0, 255, 0], [0, 0, 255], [255, 255, 255], [255, 0, 0]];
    const [bl, bt, bw, bh] = s.Ball.map((v) => v / 15);
    for (let k = 1; k <= 5; ++k) {
      const [l, t, w, h] = s[`Hind${k}`].map((v) => v / 15);
      const [x, y] = [l + w / 2, t + h / 2];
      if (x > bl - 40 && x < bl + bw + 40 && y > bt - 40 && y < bt + bh + 40) continue;  // the ball moved on since
      assert.deepEqual(pixels[k - 1], fills[k - 1], `Hind${k}`);
    }
    await tab.close();
  }],

  ['the slider: named Speed, focused at load, its keys set the speed', async () => {
    const { tab, state, errors } = await openHeld();
    assert.deepEqual(await tab.evaluate(() => {
      const e = document.activeElement;
      return [e.tagName, e.type, e.getAttribute('aria-label')];
    }), ['INPUT', 'range', 'Speed']);
    const rows = [
      ['PageUp', 15], ['ArrowRight', 16], ['ArrowUp', 17], ['PageDown', 12], ['ArrowLeft', 11], ['ArrowDown', 10],
      ['End', 100], ['ArrowRight', 100], ['Home', 0], ['ArrowDown', 0],
    ];
    for (const [key, value] of rows) {
      await tab.press(key);
      const s = await state();
      assert.equal(s.Value, value, key);
      assert.equal(s.SpeedX, value + 1, key);
      assert.equal(await tab.evaluate(() => document.querySelector('input').value), String(value), key);
    }
    assert.deepEqual(await errors(), []);
    await tab.close();
  }],

  ['an obstacle follows the real mouse and is pulled back above the slider on release', async () => {
    const { tab, state, cursor, errors } = await openHeld();
    const start = await state();
    const [l, t, w, h] = start.Hind3;
    const [x, y] = inside(start.Hind3, 16, 12);
    await tab.mouse.move(x, y);
    await tab.mouse.down();
    assert.equal((await state()).DragIndex, 3);
    assert.equal(await cursor(), 'move');
    // Onto the slider, over the control above the canvas: the canvas holds
    // the pointer while its button is down.
    const sliderY = Math.round(start.Slid[1] / 15) + 10;
    await tab.mouse.move(x + 10, y + 40);
    await tab.mouse.move(x + 20, sliderY);
    assert.deepEqual((await state()).Hind3, [l + 20 * 15, t + (sliderY - y) * 15, w, h]);
    await tab.mouse.up();
    const s = await state();
    assert.deepEqual(s.Hind3, [l + 20 * 15, start.Slid[1] - h, w, h]);  // its bottom on the slider's top
    assert.equal(s.DragIndex, -100);
    assert.equal(await cursor(), 'default');
    for (const k of [1, 2, 4, 5]) assert.deepEqual(s[`Hind${k}`], start[`Hind${k}`], `Hind${k}`);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }],

  ['a double-click puts the ball at the pointer and runs no second press', async () => {
    const { tab, state, errors } = await openHeld();
    // On Hind1's top edge the first press starts a resize; a second press
    // would grab Hind1 and leave DragX(1) at the position.
    const [x, y] = inside((await state()).Hind1, 20, 0);
    await tab.mouse.move(x, y);
    await tab.mouse.dblclick(x, y);
    const s = await state();
    assert.equal(s.DragX[0], 0);
    assert.deepEqual(s.Ball.slice(0, 2), [x * 15, y * 15]);
    assert.equal(s.DragIndex, -100);
    assert.equal(s.SizeMode, 0);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }],

  ['Ctrl+S saves the recording so far, which replays to the state at saving', async () => {
    const { tab, run, state, errors } = await openHeld();
    const [x, y] = inside((await state()).Hind3, 16, 12);
    await tab.mouse.move(x, y);
    await tab.mouse.down();
    await tab.mouse.move(x + 20, y + 80);
    await tab.mouse.up();
    await run(500);
    await tab.mouse.move(100, 100);
    await tab.mouse.dblclick(100, 100);
    await tab.press('ArrowRight');
    await tab.press('PageUp');
    await run(300);
    const saved = await tab.save();
    const atSaving = await state();
    assert.match(saved.name, /^kullerfeld-\d{4}-\d\d-\d\d-\d{6}\.replay$/);
    const lines = saved.text.trimEnd().split('\n').filter((line) => !line.startsWith('#'));
    assert.match(lines[0], /^window 8310 7290 8430 7800$/);
    for (const kind of ['down', 'move', 'up', 'dblclick', 'slider', 'tick']) {
      assert.ok(lines.slice(1).some((line) => line.startsWith(kind + ' ') || line === kind), kind);
    }
    assert.match(lines.at(-1), /^expect /);
    assert.deepEqual(JSON.parse(lines.at(-1).slice('expect '.length)), atSaving);
    // Status 0: every line ran and the check matched.
    execFileSync(process.execPath, [replayJs, saved.file]);
    if (replayTool) execFileSync(replayTool, [saved.file]);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }],

  ['Ctrl+O opens a recording, which plays to the replay tool\'s states; its keys seek; Esc returns to the game', async () => {
    const { tab, errors } = await openHeld();
    const { script, dumps } = session();
    const file = join(work, 'session.replay');
    writeFileSync(file, script);
    await tab.choose(file);
    await until(tab, () => document.querySelector('[role=toolbar]') !== null, 'the player');
    assert.equal(await player(tab, 'verdict'), 'matches the recorded end');
    assert.equal(await player(tab, 'duration'), 3000);
    for (const [i, time] of [...dumpTimes.entries()].reverse()) {  // backwards, then forwards
      await player(tab, 'seek', time);
      assert.equal(await player(tab, 'time'), time);
      assert.deepEqual(await player(tab, 'state'), dumps[i], `at ${time} ms`);
    }
    await tab.press(' ');
    assert.equal(await player(tab, 'playing'), false);
    for (const [key, time] of [['Home', 0], ['ArrowRight', 1000], ['Shift+ArrowRight', 1001], ['End', 3000]]) {
      const [name, ...mods] = key.split('+').reverse();
      await tab.press(name, mods);
      assert.equal(await player(tab, 'time'), time, key);
    }
    assert.deepEqual(await player(tab, 'state'), dumps.at(-1));
    await tab.press('Escape');
    assert.equal(await tab.evaluate(() => document.querySelector('[role=toolbar]') === null), true);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }],

  ['Ctrl+E exports the recording as a GIF: one frame a plan\'s time, whole-hundredth delays, looping, each the player\'s picture of its time', async () => {
    const { tab, run, errors } = await openHeld({ width: 700, height: 620 });
    await openSession(tab, run);
    await tab.press(' ');  // paused: the player's canvas is compared at the frames' times
    await player(tab, 'seek', 1800);
    await run(20);
    await catchDownloads(tab);
    await tab.press('e', ['Control', 'Shift']);
    assert.match(await tab.evaluate(() => document.querySelector('dialog[aria-label=Export] p').textContent),
      /^Export from 0:01\.800 to the end as$/);
    await pressExport(tab, 'GIF');
    const [file] = await until(tab, () => window.caught.length && window.caught, 'the GIF');
    assert.equal(file.name, 'session.gif');
    assert.equal(file.type, 'image/gif');
    const gif = readGif(Buffer.from(file.data, 'base64'));
    // 50 a second from 1800 ms to the end at 3000: every 20 ms, the last at 3000.
    assert.deepEqual([gif.width, gif.height], [554, 486]);
    assert.equal(gif.loops, true);
    assert.equal(gif.frames.length, 61);
    assert.deepEqual(new Set(gif.frames.map((f) => f.delay)), new Set([2]));
    // The pointer at the double-click at 1850 ms, its ring, the ball at the
    // pointer, the scene at the end.
    const seen = new Set();
    for (const k of [0, 3, 4, 20, 60]) {
      await player(tab, 'seek', 1800 + 20 * k);
      await run(20);
      const shown = Buffer.from(await tab.evaluate(() => {
        const rgba = document.querySelector('canvas').getContext('2d').getImageData(0, 0, 554, 486).data;
        const rgb = new Uint8Array(554 * 486 * 3);
        for (let i = 0, j = 0; i < rgba.length; i += 4) rgb.set(rgba.subarray(i, i + 3), (j += 3) - 3);
        let text = '';
        for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
        return btoa(text);
      }), 'base64');
      // Exact where the picture has at most 256 colours; else each pixel
      // the nearest of the 256 the encoder chose, the most of them exact.
      const colours = new Set(Array.from({ length: shown.length / 3 }, (_, i) => shown.readUIntBE(3 * i, 3))).size;
      const frame = gif.frames[k].pixels;
      if (colours <= 256) {
        const differing = frame.findIndex((v, i) => v !== shown[i]);
        assert.equal(differing, -1, `frame ${k}: pixel ${Math.floor(differing / 3)} of ${colours} colours differs`);
      } else {
        let off = 0, most = 0;
        for (let i = 0; i < frame.length; i += 3) {
          const d = Math.max(...[0, 1, 2].map((c) => Math.abs(frame[i + c] - shown[i + c])));
          if (d) ++off;
          most = Math.max(most, d);
        }
        assert.ok(off < frame.length / 3 / 200 && most <= 40, `frame ${k} of ${colours} colours: ${off} pixels off, by up to ${most}`);
      }
      seen.add(colours <= 256);
    }
    assert.deepEqual(seen, new Set([true, false]), 'frames of their own colours and of fewer');
    assert.deepEqual(await tab.evaluate(() => document.querySelector('dialog[aria-label=Export]')), null);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }, exportEngines],

  ['the bar\'s Export button exports the whole recording as a WebM video that the browser plays: its size, its length, its pictures; odd sides grow even', async (t) => {
    const { tab, run, errors } = await openHeld({ width: 700, height: 620 });
    if (!await tab.evaluate(() => typeof VideoEncoder === 'function')) {
      t.skip('this browser has no WebCodecs video encoder');
      await tab.close();
      return;
    }
    await openSession(tab, run);
    await catchDownloads(tab);
    const exportButton = '[role=toolbar] [aria-label^=Export]';
    assert.equal(await tab.evaluate((b) => document.querySelector(b).title, exportButton),
      'Export\u2026 (Ctrl+E, Shift+Ctrl+E)');
    await tab.evaluate((b) => document.querySelector(b).click(), exportButton);
    assert.match(await tab.evaluate(() => document.querySelector('dialog[aria-label=Export] p').textContent),
      /^Export the recording as$/);
    await pressExport(tab, 'WebM video');
    const [file] = await until(tab, () => window.caught.length && window.caught, 'the video', 60000);
    assert.equal(file.name, 'session.webm');
    assert.equal(file.type, 'video/webm');
    // Decoded by the browser: 554 x 486, 3 s at 60 a second (181 frames,
    // the last at 3000 ms, on until 3016.7), and at 1 s the scene of 1 s:
    // each obstacle's middle nearer its own fill than any other colour of
    // the view. (Not the fill itself: a lossy codec shifts it, and Firefox
    // turns its own pure green into 0,215,1 and back.)
    await player(tab, 'seek', 1000);
    await run(20);
    const at1s = await player(tab, 'state');
    const looked = await tab.evaluate(async (url, hinds) => {
      const video = document.createElement('video');
      video.muted = true;
      video.src = url;
      await new Promise((done, failed) => { video.onloadeddata = done; video.onerror = () => failed(new Error('the video does not load')); });
      video.currentTime = 1;
      await new Promise((done) => { video.onseeked = done; });
      const c = new OffscreenCanvas(video.videoWidth, video.videoHeight).getContext('2d');
      c.drawImage(video, 0, 0);
      const fills = hinds.map(([l, t, w, h]) => [...c.getImageData(Math.floor((l + w / 2) / 15), Math.floor((t + h / 2) / 15), 1, 1).data.subarray(0, 3)]);
      return { width: video.videoWidth, height: video.videoHeight, duration: video.duration, fills };
    }, file.url, [1, 2, 3, 4, 5].map((k) => at1s[`Hind${k}`]));
    assert.deepEqual([looked.width, looked.height], [554, 486]);
    assert.ok(Math.abs(looked.duration - 3.0167) < 0.02, `${looked.duration} s`);
    const fills = [[255, 255, 0], [0, 255, 0], [0, 0, 255], [255, 255, 255], [255, 0, 0]];
    // The outlines, beyond the client area, the playfield, the ball.
    const others = [...fills, [0, 0, 0], [128, 128, 128], [255, 192, 128], [128, 255, 255]];
    const distance = (a, b) => a.reduce((sum, v, c) => sum + (v - b[c]) ** 2, 0);
    looked.fills.forEach((rgb, i) => {
      const nearest = others.reduce((best, o) => (distance(rgb, o) < distance(rgb, best) ? o : best));
      assert.deepEqual(nearest, fills[i], `Hind${i + 1}: ${rgb}`);
    });

    // A recording of odd sides, 553 x 485, which the encoders do not take:
    // the video grows by a column and a row.
    const odd = ['window 8295 7275 8415 7785', ...sessionLines.slice(1).filter((line) => line !== 'dump')].join('\n') + '\n';
    await openSession(tab, run, odd, 'odd.replay');
    await until(tab, () => window.kullerfeld.player.state().ClientWidth === 8295, 'the odd recording');
    await tab.press('e', ['Control']);
    await pressExport(tab, 'WebM video');
    const [, second] = await until(tab, () => window.caught.length === 2 && window.caught, 'the odd video', 60000);
    assert.equal(second.name, 'odd.webm');
    assert.deepEqual(await tab.evaluate(async (url) => {
      const video = document.createElement('video');
      video.src = url;
      await new Promise((done, failed) => { video.onloadeddata = done; video.onerror = () => failed(new Error('the video does not load')); });
      return [video.videoWidth, video.videoHeight];
    }, second.url), [554, 486]);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }, exportEngines],

  ['an export cancelled, by its button or Esc, leaves no file; the player plays on meanwhile and stays open', async () => {
    const { tab, run, errors } = await openHeld({ width: 700, height: 620 });
    await openSession(tab, run);
    await catchDownloads(tab);
    for (const how of ['Cancel', 'Escape']) {
      await player(tab, 'seek', 0);
      await tab.press('e', ['Control']);
      await pressExport(tab, 'GIF');
      await until(tab, () => document.querySelector('dialog[aria-label=Export] progress')?.value >= 2, `${how}: the first frames`);
      const before = await player(tab, 'time');
      await run(160);
      assert.equal(await player(tab, 'time'), before + 160, `${how}: the player plays on`);
      if (how === 'Cancel') await pressExport(tab, 'Cancel');
      else await tab.press('Escape');
      assert.equal(await tab.evaluate(() => document.querySelector('dialog[aria-label=Export]')), null, how);
      assert.equal(await player(tab, 'exporting'), false, how);
      assert.equal(await tab.evaluate(() => document.querySelector('[role=toolbar]') !== null), true, `${how}: the player is open`);
    }
    // Long enough for a whole export of the rest to have come.
    await new Promise((r) => setTimeout(r, 3000));
    assert.deepEqual(await tab.evaluate(() => window.caught.map((f) => f.name)), []);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }, exportEngines],

  ['without WebCodecs a WebM export says why, and a GIF is still made, at the speed the player shows', async () => {
    const { tab, run, errors } = await openHeld();
    await tab.evaluate(() => { delete window.VideoEncoder; });
    await openSession(tab, run);
    await catchDownloads(tab);
    await tab.press('e', ['Control']);
    await pressExport(tab, 'WebM video');
    const said = await until(tab, () => document.querySelector('[role=alert]')?.textContent, 'the message');
    assert.match(said, /^This browser cannot make a WebM video: .*WebCodecs.*A GIF can be made here\.$/);
    assert.equal(await tab.evaluate(() => document.querySelector('dialog[aria-label=Export]')), null);
    // From 1800 ms at twice the pace: 50 frames a second of 40 ms each, the
    // last at 3000.
    await tab.press(' ');
    await player(tab, 'seek', 1800);
    await tab.press(']');
    await run(20);
    await tab.press('e', ['Control', 'Shift']);
    await pressExport(tab, 'GIF');
    const [file] = await until(tab, () => window.caught.length && window.caught, 'the GIF');
    assert.equal(file.name, 'session.gif');
    const gif = readGif(Buffer.from(file.data, 'base64'));
    assert.equal(gif.frames.length, 31);
    assert.deepEqual(new Set(gif.frames.map((f) => f.delay)), new Set([2]));
    assert.deepEqual(await errors(), []);
    await tab.close();
  }, exportEngines],

  ['a dropped recording plays, and its check names what differs', async () => {
    const { tab, errors } = await openHeld();
    const { script, dumps } = session();
    const wrong = script.replace(/^expect .*$/m, `expect ${JSON.stringify({ ...dumps.at(-1), Value: 41 })}`);
    await tab.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'wrong.replay', { type: 'text/plain' }));
      document.querySelector('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, wrong);
    await until(tab, () => document.querySelector('[role=toolbar]') !== null, 'the player');
    assert.equal(await player(tab, 'verdict'), 'differs from the recorded end in the speed slider');
    assert.equal(await player(tab, 'verdictFields'), 'differs: Value');
    assert.equal(await tab.evaluate(() => document.querySelector('[role=toolbar] [aria-label="Closing check"]').title),
      'differs: Value');
    assert.equal(await player(tab, 'duration'), 3000);
    await player(tab, 'seek', dumpTimes[1]);
    assert.deepEqual(await player(tab, 'state'), dumps[1]);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }],

  ['T or the player\'s Take over button: the game goes on from the point shown, a held button let go, and saves across the join', async () => {
    // How, where, and what the live game runs first.
    for (const [how, at, first] of [['T', 750, ['up 4500 3900 1 0']], ['the button', 2000, []]]) {
      const { tab, run, state, errors } = await openHeld();
      const file = join(work, 'session.replay');
      writeFileSync(file, session().script);
      await tab.choose(file);
      await until(tab, () => document.querySelector('[role=toolbar]') !== null, 'the player');
      await tab.press(' ');
      await player(tab, 'seek', at);
      await run(20);
      const atPoint = await player(tab, 'state');
      const time = (await player(tab, 'shown')).time.split(' / ')[0];
      if (how === 'T') {
        await tab.press('t');
      } else {
        const [x, y] = await tab.evaluate(() => {
          const r = document.querySelector('[role=toolbar] [aria-label="Take over (T)"]').getBoundingClientRect();
          return [Math.round((r.left + r.right) / 2), Math.round((r.top + r.bottom) / 2)];
        });
        await tab.mouse.move(x, y);
        await tab.mouse.down();
        await tab.mouse.up();
      }
      const heard = await until(tab, () => document.getElementById('said').textContent.startsWith('The game goes on') &&
        document.getElementById('said').textContent, `${how}: the announcement`);
      assert.equal(heard, `The game goes on from the recording at ${time}.`, how);
      assert.equal(await tab.evaluate(() => document.querySelector('[role=toolbar]') === null), true, how);
      const prefix = linesUpTo(sessionLines, at);
      const s = await state();
      assert.deepEqual(s, JSON.parse(execFileSync(process.execPath, [replayJs, '-'],
        { input: [...prefix, ...first, 'dump'].join('\n') + '\n' })), how);
      if (!first.length) assert.deepEqual(s, atPoint, how);
      assert.equal(s.DragIndex, -100, how);
      // Nothing follows the mouse: no button is held.
      await tab.mouse.move(Math.round(s.Hind3[0] / 15) + 30, Math.round(s.Hind3[1] / 15) + 20);
      await tab.mouse.move(60, 60);
      await run(300);
      const later = await state();
      for (const k of [1, 2, 3, 4, 5]) assert.deepEqual(later[`Hind${k}`], s[`Hind${k}`], `${how}: Hind${k}`);
      const saved = await tab.save();
      const lines = saved.text.trimEnd().split('\n');
      assert.deepEqual(lines.slice(0, prefix.length + first.length), [...prefix, ...first], how);
      assert.deepEqual(JSON.parse(lines.at(-1).slice('expect '.length)), await state(), how);
      execFileSync(process.execPath, [replayJs, saved.file]);  // status 0
      if (replayTool) execFileSync(replayTool, [saved.file]);
      assert.deepEqual(await errors(), [], how);
      await tab.close();
    }
  }],

  ['with the keyboard alone: Tab to the playfield, 3, Space, six arrows right and Space move the blue obstacle 60 px', async (t) => {
    const { tab, state, errors } = await openHeld();
    if (await tab.evaluate(() => document.querySelector('canvas').tabIndex < 0)) {
      t.skip('the playfield takes no keyboard focus in this page (its canvas is not focusable)');
      await tab.close();
      return;
    }
    const start = await state();
    const [l, t3, w, h] = start.Hind3;
    // Where nothing pulls it back: below the top, above the slider, left of the right edge.
    assert.ok(t3 >= 0 && t3 + h <= start.Slid[1] && l + 900 + w <= start.ClientWidth, 'Hind3 would be clamped');
    const live = () => tab.evaluate(() => document.querySelector('[aria-live=polite]')?.textContent ?? null);
    await tab.press('Tab');
    assert.equal(await tab.evaluate(() => document.activeElement === document.querySelector('canvas')), true);
    await tab.press('3');
    assert.match(await live(), /Over the blue obstacle\.$/);
    await tab.press(' ');
    assert.equal((await state()).DragIndex, 3);
    for (let i = 0; i < 6; ++i) await tab.press('ArrowRight');
    await tab.press(' ');
    const s = await state();
    assert.deepEqual(s.Hind3, [l + 900, t3, w, h]);
    assert.equal(s.DragIndex, -100);
    assert.deepEqual(await errors(), []);
    await tab.close();
  }],
];

// KULLERFELD_CASES: a pattern of the cases to run, where not all.
const only = process.env.KULLERFELD_CASES && new RegExp(process.env.KULLERFELD_CASES);
for (const [name, run, engines] of cases) {
  if (only && !only.test(name)) continue;
  const skip = engines && !engines.includes(engine) && `the export is tested in ${engines.join(' and ')}`;
  test(`${engine}: ${name}`, { timeout: 120000, skip }, run);
}

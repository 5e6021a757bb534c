// The one-file page in a real browser: Debian's Chromium driven by
// playwright-core, the page opened straight from disk, time frozen with
// Playwright's clock wherever a result depends on it.
//
//   KULLERFELD_HTML=build/web/kullerfeld.html KULLERFELD_DESKTOP_SCENE=build/kullerfeld-desktop-scene \
//     node --test tests/web/page.test.mjs

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { linesUpTo } from './take_over_lines.mjs';

const html = resolve(process.env.KULLERFELD_HTML ?? 'build/web/kullerfeld.html');
const desktopScene = process.env.KULLERFELD_DESKTOP_SCENE && resolve(process.env.KULLERFELD_DESKTOP_SCENE);
const replayTool = process.env.KULLERFELD_REPLAY && resolve(process.env.KULLERFELD_REPLAY);
const replayJs = resolve(process.env.KULLERFELD_REPLAY_JS ?? 'build/web/kullerfeld-replay.js');
const desktop = process.env.KULLERFELD_DESKTOP && resolve(process.env.KULLERFELD_DESKTOP);
const playerWindowTests = process.env.KULLERFELD_PLAYER_WINDOW_TESTS && resolve(process.env.KULLERFELD_PLAYER_WINDOW_TESTS);
const url = pathToFileURL(html).href;
// The names the build wrote for the page from the module's C++, which the
// page's script reads the module's records by.
const names = new Function(`${readFileSync(join(dirname(html), 'src/web/page_names.js'), 'utf8')}
  return { SceneField, ControlField, WatchField, BarField, BarGap, BarSideMargin, PositionLeast, HintLongestMs };`)();
const work = mkdtempSync(join(tmpdir(), 'kullerfeld-web-'));

let browser;
before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});
after(async () => browser?.close());

// A page at a viewport and pixel ratio, its clock installed and paused, so
// that nothing moves until the test moves time; every request it makes is
// kept.
async function open({ width = 554, height = 486, ratio = 1, touch = false, timezoneId, search = '', mac = false } = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch, timezoneId,
  });
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  if (mac) await page.addInitScript(() => Object.defineProperty(navigator, 'platform', { get: () => 'MacIntel' }));
  await page.clock.install({ time: 1000 });
  await page.clock.pauseAt(2000);
  await page.goto(url + search);
  await page.waitForFunction(() => window.kullerfeld !== undefined);
  await page.clock.runFor(50);  // a few frames
  const state = () => page.evaluate(() => window.kullerfeld.state());
  const ticks = () => page.evaluate(() => window.kullerfeld.ticks());
  const cursor = () => page.evaluate(() => getComputedStyle(document.querySelector('canvas')).cursor);
  return { page, context, requests, errors, state, ticks, cursor };
}

// The canvas's own pixels, RGBA, as drawn.
async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width, height, data: Buffer.from(data, 'base64') };
}

// The same scene painted by the desktop window's own painter.
function desktopPixels(state, width, height, ratio) {
  const rect = (name) => `set ${name} ${state[name].join(' ')}\n`;
  const script = ['Ball', 'Hind1', 'Hind2', 'Hind3', 'Hind4', 'Hind5'].map(rect).join('');
  const out = join(work, `desktop-${ratio}.rgba`);
  execFileSync(desktopScene, [String(ratio), String(width), String(height), out], {
    input: script, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
  });
  return readFileSync(out);
}

for (const ratio of [1, 1.5, 2]) {
  test(`the start layout is the desktop's, pixel for pixel, at device pixel ratio ${ratio}`, { skip: !desktopScene }, async () => {
    const { page, context, state, errors } = await open({ ratio });
    await page.clock.runFor(700);  // the ball well away from where the first frame drew it
    const s = await state();
    const canvas = await canvasPixels(page);
    assert.equal(canvas.width, Math.round(554 * ratio));
    assert.equal(canvas.height, Math.round(486 * ratio));
    const desktop = desktopPixels(s, 554, 486, ratio);
    // Above the slider; the ball's smoothed edge may differ, its box aside.
    const rows = Math.floor((s.Slid[1] / 15) * ratio);
    const [bl, bt, bw, bh] = s.Ball.map((v) => (v / 15) * ratio);
    const nearBall = (x, y) => x >= bl - 2 && x <= bl + bw + 2 && y >= bt - 2 && y <= bt + bh + 2;
    let differing = 0;
    let first = '';
    for (let y = 0; y < rows; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        if (nearBall(x, y)) continue;
        const i = (y * canvas.width + x) * 4;
        if (canvas.data[i] === desktop[i] && canvas.data[i + 1] === desktop[i + 1] && canvas.data[i + 2] === desktop[i + 2]) continue;
        if (differing++ === 0) first = `(${x}, ${y}): page ${[...canvas.data.subarray(i, i + 3)]}, desktop ${[...desktop.subarray(i, i + 3)]}`;
      }
    }
    assert.equal(differing, 0, `${differing} device pixels differ, first at ${first}`);
    // The ball itself is there, in its fill colour at its centre.
    const centre = (Math.floor(bt + bh / 2) * canvas.width + Math.floor(bl + bw / 2)) * 4;
    assert.deepEqual([...canvas.data.subarray(centre, centre + 3)], [128, 255, 255]);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the page loads nothing and makes nothing global but window.kullerfeld', async () => {
  const { page, context, requests } = await open();
  assert.equal(await page.title(), 'Kullerfeld');
  const icon = await page.evaluate(() => document.querySelector('link[rel=icon]').href);
  assert.match(icon, /^data:image\/svg\+xml;base64,/);
  assert.deepEqual(requests, [url]);
  // Against an empty page from disk, which has the same built-in globals.
  const empty = join(work, 'empty.html');
  writeFileSync(empty, '<!doctype html><title>empty</title>');
  const blank = await browser.newPage();
  await blank.goto(pathToFileURL(empty).href);
  const builtIn = new Set(await blank.evaluate(() => Object.getOwnPropertyNames(window)));
  await blank.close();
  // (__pwClock is Playwright's own clock, installed by the test.)
  const added = (await page.evaluate(() => Object.getOwnPropertyNames(window)))
    .filter((k) => !builtIn.has(k) && !k.startsWith('__pw'));
  assert.deepEqual(added, ['kullerfeld']);
  await context.close();
});

// The first-start hint as the page shows it and as screen readers have it.
async function hintOf(page) {
  return page.evaluate(() => {
    const line = document.getElementById('hint');
    const box = line && !line.hidden ? line.getBoundingClientRect() : null;
    const slider = document.querySelector('input[type=range]').getBoundingClientRect();
    return { text: box ? line.textContent : null, box: box && [box.left, box.top, box.right, box.bottom],
      sliderTop: slider.top, heard: document.getElementById(document.querySelector('canvas').getAttribute('aria-describedby')).textContent,
      pointerEvents: line ? getComputedStyle(line).pointerEvents : null, colour: line ? getComputedStyle(line).color : null };
  });
}

const DesktopHint = 'F1 help \u00b7 Ctrl+O watch a recording \u00b7 Ctrl+S save this session';
const MacHint = 'F1 help \u00b7 \u2318O watch a recording \u00b7 \u2318S save this session';

for (const end of ['a key', 'the help key', 'a press on the playfield', 'a press on the slider', 'eight seconds']) {
  test(`the first-start hint lies over the playfield's bottom right until the first key or pointer press, or eight seconds: ${end}`, async () => {
    const { page, context, state, errors } = await open();
    const start = await state();
    const shown = await hintOf(page);
    assert.equal(shown.text, DesktopHint);
    assert.equal(shown.heard, DesktopHint);  // once, from the status region
    assert.equal(shown.pointerEvents, 'none');
    assert.equal(shown.colour, 'rgb(85, 85, 85)');
    const [left, top, right, bottom] = shown.box;
    assert.ok(right <= 554 - 6 && right > 554 - 12 && left > 554 / 4, `${shown.box}`);
    assert.ok(bottom <= shown.sliderTop - 6 && bottom > shown.sliderTop - 12 && top < bottom, `${shown.box} ${shown.sliderTop}`);
    // Time and a move do not end it; it is nothing of the game's.
    await page.mouse.move(100, 100);
    await page.clock.runFor(names.HintLongestMs - 200);
    assert.equal((await hintOf(page)).text, DesktopHint);
    const now = await state();
    for (const name of ['Hind1', 'Hind2', 'Hind3', 'Hind4', 'Hind5', 'Slid', 'Value']) {
      assert.deepEqual(now[name], start[name], name);
    }

    if (end === 'a key') {
      await page.keyboard.press('ArrowRight');
      assert.equal((await state()).Value, 11);  // the key did what it does
    } else if (end === 'the help key') {
      await page.keyboard.press('F1');
      assert.equal(await page.evaluate(() => document.querySelector('dialog')?.open), true);
    } else if (end === 'a press on the playfield') {
      // On the line itself: the press goes through it to the playfield.
      const x = Math.round((left + right) / 2), y = Math.round((top + bottom) / 2);
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.up();
      const lines = (await page.evaluate(() => window.kullerfeld.recording())).split('\n');
      assert.ok(lines.includes(`down ${x * 15} ${y * 15} 1 0`), lines.slice(-5).join('\n'));
    } else if (end === 'a press on the slider') {
      await page.mouse.click(20, shown.sliderTop + 5);
    } else {
      await page.clock.runFor(400);
    }
    const gone = await hintOf(page);
    assert.equal(gone.text, null);
    assert.equal(gone.heard, '');
    // Gone for good.
    await page.clock.runFor(names.HintLongestMs);
    assert.equal((await hintOf(page)).text, null);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the first-start hint is the longest text that fits, none where not even the shortest does; Command on a Mac', async () => {
  for (const [width, mac, text] of [[554, true, MacHint], [300, false, 'F1 help \u00b7 Ctrl+O watch \u00b7 Ctrl+S save'],
    [300, true, 'F1 help \u00b7 \u2318O watch \u00b7 \u2318S save'], [120, false, 'F1 help'], [30, false, null]]) {
    const { page, context } = await open({ width, mac });
    const shown = await hintOf(page);
    assert.equal(shown.text, text, `${width} px${mac ? ' on a Mac' : ''}`);
    if (text) assert.ok(shown.box[0] >= 6 && shown.box[2] <= width - 6, `${shown.box}`);
    await context.close();
  }
  // A viewport narrowed while it shows takes the shorter text.
  const { page, context } = await open();
  await page.setViewportSize({ width: 300, height: 486 });
  await page.waitForFunction(() => window.kullerfeld.state().ClientWidth === 300 * 15);
  assert.equal((await hintOf(page)).text, 'F1 help \u00b7 Ctrl+O watch \u00b7 Ctrl+S save');
  await context.close();
});

test('the first-start hint is nothing of the recording: the same session saves the same with it and without', async () => {
  const session = async (search) => {
    const { page, context } = await open({ search });
    const hinted = (await hintOf(page)).text !== null;
    await page.mouse.move(240, 220);
    await page.mouse.down();
    await page.mouse.move(260, 300);
    await page.mouse.up();
    await page.clock.runFor(300);
    await page.keyboard.press('ArrowRight');
    await page.clock.runFor(300);
    const text = (await save(page)).text;
    await context.close();
    return { hinted, text };
  };
  const withHint = await session('');
  const without = await session('?nohint');
  assert.ok(withHint.hinted);
  assert.ok(!without.hinted);
  assert.ok(withHint.text.split('\n').some((line) => line.startsWith('down ')));
  assert.equal(withHint.text, without.text);
});

test('ticks follow the clock exactly: none while it stands, one per millisecond as it runs', async () => {
  const { page, context, ticks, state } = await open();
  await page.mouse.move(30, 30);  // a handler runs the ticks due now
  const before = await ticks();
  const ball = (await state()).Ball;
  await new Promise((r) => setTimeout(r, 300));  // real time passes, the page's stands
  await page.mouse.move(31, 30);
  assert.equal(await ticks(), before);
  assert.deepEqual((await state()).Ball, ball);
  await page.clock.runFor(1000);
  await page.mouse.move(30, 30);
  assert.equal(await ticks(), before + 1000);
  await page.clock.runFor(12345);
  await page.mouse.move(31, 30);
  assert.equal(await ticks(), before + 13345);
  await context.close();
});

test('an obstacle follows the real mouse and is pulled back above the slider on release', async () => {
  const { page, context, state, cursor } = await open();
  await page.mouse.move(240, 220);
  await page.mouse.down();
  assert.equal((await state()).DragIndex, 3);
  assert.equal(await cursor(), 'move');
  await page.mouse.move(250, 300);
  await page.mouse.move(260, 480);
  assert.deepEqual((await state()).Hind3, [3360 + 20 * 15, 3120 + 260 * 15, 1455, 1215]);
  await page.mouse.up();
  const s = await state();
  assert.deepEqual(s.Hind3, [3660, 6915 - 1215, 1455, 1215]);  // its bottom on the slider's top
  assert.equal(s.DragIndex, -100);
  assert.equal(await cursor(), 'default');
  await context.close();
});

test('a drag and a double-click are drawn at their events, before the next animation frame', async () => {
  // The clock stands still: no animation frame runs until the test lets it.
  const { page, context, state } = await open();
  const pixelAt = (x, y) => page.evaluate(([px, py]) =>
    [...document.querySelector('canvas').getContext('2d').getImageData(px, py, 1, 1).data.subarray(0, 3)], [x, y]);
  // Moves closer together than half a frame are drawn once in it: each
  // gesture here comes a few frames after the last.
  const later = () => page.clock.runFor(50);
  await page.mouse.move(300, 212);
  await page.mouse.down();
  await later();
  // Just right of the block's right edge (321 px), on a row clear of the arms.
  assert.deepEqual(await pixelAt(325, 215), [255, 192, 128]);
  await page.mouse.move(308, 212);
  assert.equal((await state()).Hind3[0], 3360 + 8 * 15);
  assert.deepEqual(await pixelAt(325, 215), [0, 0, 255]);
  await later();
  await page.mouse.move(300, 212);
  assert.deepEqual(await pixelAt(325, 215), [255, 192, 128]);
  await page.mouse.up();
  await later();
  await page.mouse.dblclick(100, 100);
  assert.equal((await state()).Ball[0], 1500);
  assert.deepEqual(await pixelAt(100 + 8, 100 + 8), [128, 255, 255]);  // inside the ball
  await context.close();
});

test('a right-button drag works and opens no context menu', async () => {
  const { page, context, state } = await open();
  await page.evaluate(() => {
    window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) document.title = 'menu'; });
  });
  await page.mouse.move(270, 100);
  await page.mouse.down({ button: 'right' });
  assert.equal((await state()).DragIndex, 2);
  await page.mouse.move(200, 150);
  await page.mouse.up({ button: 'right' });
  assert.deepEqual((await state()).Hind2, [3960 - 70 * 15, 1080 + 50 * 15, 255, 2055]);
  assert.equal(await page.title(), 'Kullerfeld');
  await context.close();
});

test('each resize cursor shows over the first obstacle, and its bottom edge resizes it', async () => {
  const { page, context, state, cursor } = await open();
  const rows = [
    ['TopEdge', 340, 240, 'ns-resize'], ['BottomEdge', 400, 257, 'ns-resize'],
    ['LeftEdge', 320, 245, 'ew-resize'], ['RightEdge', 473, 247, 'ew-resize'],
    ['TopLeftCorner', 320, 240, 'nwse-resize'], ['BottomRightCorner', 473, 257, 'nwse-resize'],
    ['BottomLeftCorner', 320, 257, 'nesw-resize'], ['TopRightCorner', 473, 240, 'nesw-resize'],
    ['Inside', 400, 250, 'default'],
  ];
  for (const [name, x, y, shape] of rows) {
    await page.mouse.move(x, y);
    assert.equal(await cursor(), shape, name);
  }
  await page.mouse.move(400, 257);
  await page.mouse.down();
  assert.equal((await state()).SizeMode, 1);
  await page.mouse.move(410, 300);
  assert.deepEqual((await state()).Hind1, [4800, 3600, 2295, 255 + 43 * 15]);
  await page.mouse.up();
  assert.equal((await state()).SizeMode, 0);
  await context.close();
});

test('a double-click puts the ball at the pointer and runs no second press', async () => {
  const { page, context, state } = await open();
  // On Hind1's top edge the first press starts a resize and its release
  // shows the normal pointer; a second press would now grab Hind1 and
  // leave DragX(1) at the position.
  await page.mouse.move(340, 240);
  await page.mouse.dblclick(340, 240);
  const s = await state();
  assert.equal(s.DragX[0], 0);
  assert.deepEqual(s.Ball.slice(0, 2), [5100, 3600]);
  assert.equal(s.DragIndex, -100);
  await context.close();
});

// A finger through Chromium's own input layer: touch points, not synthetic
// DOM events.
async function finger(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    async drag(path) {
      await send('touchStart', [{ x: path[0][0], y: path[0][1] }]);
      for (const [x, y] of path.slice(1)) await send('touchMove', [{ x, y }]);
    },
    lift: () => send('touchEnd', []),
    async tap(x, y) {
      await send('touchStart', [{ x, y }]);
      await send('touchEnd', []);
    },
  };
}

test('on a phone a finger drags what it touches, resizes by an edge and double-taps the ball to the tap', async () => {
  const { page, context, state, errors } = await open({ width: 390, height: 844, ratio: 3, touch: true });
  const hand = await finger(page);
  const start = await state();

  // The first touch of all, on Hind3: Hind3 follows the finger, Hind1 stays.
  const [l3, t3, w3, h3] = start.Hind3;
  const x = Math.round((l3 + w3 / 2) / 15), y = Math.round((t3 + h3 / 2) / 15);
  await hand.drag([[x, y], [x + 10, y + 10], [x + 20, y + 30]]);
  let s = await state();
  assert.equal(s.DragIndex, 3);
  assert.deepEqual(s.Hind3, [l3 + 300, t3 + 450, w3, h3]);
  assert.deepEqual(s.Hind1, start.Hind1);
  await hand.lift();

  // Hind1's top edge, dragged up: taller by the finger's way.
  const [l1, t1, w1, h1] = (await state()).Hind1;
  const edgeX = Math.round(l1 / 15) + 20, edgeY = t1 / 15;
  await hand.drag([[edgeX, edgeY], [edgeX, edgeY - 10], [edgeX, edgeY - 30]]);
  s = await state();
  assert.notEqual(s.SizeMode, 0);
  assert.deepEqual(s.Hind1, [l1, t1 - 450, w1, h1 + 450]);
  await hand.lift();

  // A double tap: the ball's top-left corner where the finger tapped.
  await hand.tap(100, 400);
  await hand.tap(100, 400);
  s = await state();
  assert.deepEqual(s.Ball.slice(0, 2), [1500, 6000]);
  assert.deepEqual(errors, []);
  await context.close();
});

// Ctrl+S, and the download it starts.
async function save(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
  const file = join(work, `${Math.random().toString(36).slice(2)}-${download.suggestedFilename()}`);
  await download.saveAs(file);
  return { name: download.suggestedFilename(), file, text: readFileSync(file, 'utf8') };
}

test('Ctrl+S saves the recording so far; it replays to the state at saving, and a later save holds it again', async () => {
  const { page, context, state, errors } = await open({ timezoneId: 'Europe/Berlin' });
  await page.mouse.move(240, 220);
  await page.mouse.down();
  await page.mouse.move(260, 300);
  await page.mouse.up();
  await page.clock.runFor(500);
  await page.mouse.move(100, 100);
  await page.mouse.dblclick(100, 100);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('PageUp');
  await page.setViewportSize({ width: 600, height: 520 });
  // The browser fires its resize with a frame of its own, which the paused
  // clock does not hold back: wait for the page to have seen it.
  await page.waitForFunction(() => window.kullerfeld.state().ClientWidth === 600 * 15);
  await page.clock.runFor(300);

  const first = await save(page);
  const atSaving = await state();
  // Named for the local time: an hour ahead of UTC in Berlin in January.
  assert.match(first.name, /^kullerfeld-1970-01-01-0100\d\d\.replay$/);
  const lines = first.text.trimEnd().split('\n').filter((line) => !line.startsWith('#'));
  assert.match(lines[0], /^window 8310 7290 8430 7800$/);  // the first layout
  for (const kind of ['down', 'move', 'up', 'dblclick', 'slider', 'window', 'tick']) {
    assert.ok(lines.slice(1).some((line) => line.startsWith(kind + ' ') || line === kind), kind);
  }
  assert.match(lines.at(-1), /^expect /);
  assert.deepEqual(JSON.parse(lines.at(-1).slice('expect '.length)), atSaving);
  // Status 0 from both replay tools: every line ran and the check matched.
  if (replayTool) execFileSync(replayTool, [first.file]);
  execFileSync(process.execPath, [replayJs, first.file]);

  await page.mouse.move(300, 100);
  await page.clock.runFor(250);
  const second = await save(page);
  assert.ok(second.text.startsWith(first.text.slice(0, first.text.lastIndexOf('expect '))));
  assert.ok(second.text.length > first.text.length);
  if (replayTool) execFileSync(replayTool, [second.file]);
  assert.equal(await page.title(), 'Kullerfeld');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a long session records in memory that grows, and saves whole', async () => {
  const { page, context, errors } = await open();
  // About an hour of a hand on the mouse at 60 moves a second.
  await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    for (let i = 0; i < 216000; ++i) {
      const x = 100 + (i % 300), y = 50 + ((i * 7) % 350);
      canvas.dispatchEvent(new PointerEvent('pointermove', { clientX: x, clientY: y, pointerType: 'mouse' }));
    }
  });
  await page.clock.runFor(100);
  const saved = await save(page);
  assert.ok(saved.text.length > 3_000_000, `${saved.text.length} bytes`);
  if (replayTool) execFileSync(replayTool, [saved.file]);
  assert.deepEqual(errors, []);
  await context.close();
});

// A desktop recording of 5 s (a drag of Hind3, a slider change, a window
// resize, a double-click), with `dump` where the tests look: the replay
// tool's states at those times.
const sessionLines = [
  'window 8310 7290 8430 7800',
  'tick 800', 'move 3600 3300 0 0', 'dump',
  'tick 200', 'down 3600 3300 1 0', 'dump',
  'tick 100', 'move 4200 3600 1 0', 'tick 100', 'up 4200 3600 1 0', 'dump',
  'tick 800', 'slider 40', 'dump',
  'tick 1000', 'window 6000 4500 6120 5010', 'dump',
  'tick 500', 'move 1500 1500 0 0', 'tick 10', 'down 1500 1500 1 0', 'up 1500 1500 1 0', 'tick 40', 'dblclick',
  'up 1500 1500 1 0', 'tick 1450', 'dump',
];
const dumpTimes = [800, 1000, 1200, 2000, 3000, 5000];
function recordedSession() {
  const dumps = execFileSync(process.execPath, [replayJs, '-'], { input: sessionLines.join('\n') + '\n' })
    .toString().trim().split('\n').map((line) => JSON.parse(line));
  const script = sessionLines.filter((line) => line !== 'dump').join('\n') +
    `\nexpect ${JSON.stringify(dumps.at(-1))}\n`;
  return { script, dumps };
}

test('the page plays a recording: the state at any time is the replay tool\'s, and its check matches', async () => {
  const { page, context, errors } = await open();
  const { script, dumps } = recordedSession();
  await page.evaluate((text) => window.kullerfeld.player.open(text), script);
  const player = (call, ...args) => page.evaluate(([c, a]) => window.kullerfeld.player[c](...a), [call, args]);
  assert.equal(await player('duration'), 5000);
  assert.equal(await player('verdict'), 'matches the recorded end');
  assert.equal(await player('verdictFields'), 'matches');
  for (const [i, time] of [...dumpTimes.entries()].reverse()) {  // backwards, then forwards
    await player('seek', time);
    assert.equal(await player('time'), time);
    assert.deepEqual(await player('state'), dumps[i], `at ${time} ms`);
  }
  for (const [i, time] of dumpTimes.entries()) {
    await player('seek', time);
    assert.deepEqual(await player('state'), dumps[i], `at ${time} ms`);
  }
  // Whatever number a tool seeks to: none, or below 0, is the start; past the end, the end.
  for (const [ms, time] of [[NaN, 0], [-1, 0], [Infinity, 5000], [1e30, 5000], [5001, 5000]]) {
    await player('seek', ms);
    assert.equal(await player('time'), time, `seek(${ms})`);
  }
  // The bar says it too, from the next frame on.
  await page.clock.runFor(20);
  const bar = await page.evaluate(() => [...document.querySelectorAll('[role=toolbar] [aria-label]')]
    .map((e) => [e.getAttribute('aria-label'), e.textContent ?? e.value]));
  assert.deepEqual(Object.fromEntries(bar)['Time (Comma, Full stop)'], '0:05.000 / 0:05.000');
  assert.deepEqual(Object.fromEntries(bar)['Closing check'], 'matches the recorded end');
  assert.deepEqual(errors, []);
  await context.close();
});

// Each item of the bar names its keys, to screen readers (aria-label) and
// in its tooltip (title); the closing check says in words what differs, its
// tooltip the fields by the dump's names.
test('the player\'s bar names each item\'s keys, and its check says what differs in words', async () => {
  const { page, context, errors } = await open();
  const { script, dumps } = recordedSession();
  const wrong = { ...dumps.at(-1), Hind2: [0, 0, 1, 1], SpeedX: 3, SpeedY: 3, Pointer: 9 };
  await page.evaluate((text) => window.kullerfeld.player.open(text), script.replace(/^expect .*$/m, `expect ${JSON.stringify(wrong)}`));
  await page.clock.runFor(20);
  const items = () => page.evaluate(() => [...document.querySelector('[role=toolbar]').children]
    .map((e) => [e.getAttribute('aria-label'), e.title]));
  const keys = ['Position (Left, Right, J, L, Home, End)', 'Time (Comma, Full stop)', 'Speed ([, ])'];
  assert.deepEqual(await items(), [['Pause (Space, K)', 'Pause (Space, K)'], ...keys.map((k) => [k, k]),
    ['Closing check', 'differs: Hind2, Pointer, SpeedX, SpeedY'], ['Take over (T)', 'Take over (T)'],
    ['Export\u2026 (Ctrl+E, Shift+Ctrl+E)', 'Export\u2026 (Ctrl+E, Shift+Ctrl+E)']]);
  assert.equal(await page.evaluate(() => document.querySelector('[role=toolbar] [aria-label="Closing check"]').textContent),
    'differs from the recorded end in the green obstacle, the pointer, the speed');
  assert.equal(await page.evaluate(() => window.kullerfeld.player.verdictFields()), 'differs: Hind2, Pointer, SpeedX, SpeedY');
  // Paused, the button plays: its word, name and tooltip say so.
  await page.keyboard.press('k');
  assert.deepEqual((await items())[0], ['Play (Space, K)', 'Play (Space, K)']);
  assert.equal(await page.evaluate(() => document.querySelector('[role=toolbar] button').textContent), 'Play');
  assert.deepEqual(errors, []);
  await context.close();
});

test('on a Mac the export is Command+E, as its button\'s tooltip says; Ctrl+E is not it', async () => {
  const { page, context, errors } = await open({ mac: true });
  await page.evaluate((text) => window.kullerfeld.player.open(text), recordedSession().script);
  await page.clock.runFor(20);
  const panel = () => page.evaluate(() => document.querySelector('dialog[aria-label=Export] p')?.textContent ?? null);
  assert.equal(await page.evaluate(() => document.querySelector('[role=toolbar] [aria-label^=Export]').title),
    'Export\u2026 (\u2318E, \u21e7\u2318E)');
  await page.keyboard.press('Control+e');
  assert.equal(await panel(), null);
  await page.keyboard.press('Meta+e');
  assert.equal(await panel(), 'Export the recording as');
  await page.keyboard.press('Escape');
  assert.equal(await panel(), null);
  assert.equal(await page.evaluate(() => window.kullerfeld.player.playing()), true);  // Esc left the player open
  assert.deepEqual(errors, []);
  await context.close();
});

// The page player's canvas against the desktop's painting of the state it
// shows: the recorded client area at the top left, the ball's smoothed edge
// and the pointer (at `pointer`, CSS pixels) aside, above the recorded slider.
async function viewDiffers(page, ratio, pointer = [-100, -100], width = 554, height = 486) {
  const s = await page.evaluate(() => window.kullerfeld.player.state());
  const canvas = await canvasPixels(page);
  const desktop = desktopPixels(s, width, height, ratio);
  const rows = Math.floor((s.Slid[1] / 15) * ratio);
  const [bl, bt, bw, bh] = s.Ball.map((v) => (v / 15) * ratio);
  const nearBall = (x, y) => x >= bl - 2 && x <= bl + bw + 2 && y >= bt - 2 && y <= bt + bh + 2;
  const nearPointer = (x, y) => Math.abs(x / ratio - pointer[0]) <= 25 && Math.abs(y / ratio - pointer[1]) <= 25;
  let differing = 0;
  let first = '';
  for (let y = 0; y < rows; ++y) {
    for (let x = 0; x < Math.round(width * ratio); ++x) {
      if (nearBall(x, y) || nearPointer(x, y)) continue;
      const i = (y * canvas.width + x) * 4, j = (y * Math.round(width * ratio) + x) * 4;
      if (canvas.data[i] === desktop[j] && canvas.data[i + 1] === desktop[j + 1] && canvas.data[i + 2] === desktop[j + 2]) continue;
      if (differing++ === 0) first = `(${x}, ${y}): page ${[...canvas.data.subarray(i, i + 3)]}, desktop ${[...desktop.subarray(j, j + 3)]}`;
    }
  }
  return differing ? `${differing} device pixels differ, first at ${first}` : '';
}

// A page whose player shows the recorded session, paused.
async function watchingPaused(options) {
  const opened = await open(options);
  await opened.page.evaluate((text) => window.kullerfeld.player.open(text), recordedSession().script);
  await opened.page.keyboard.press('Space');
  return opened;
}

// A device pixel of the page's canvas, RGB.
const pixelAt = (page, x, y) => page.evaluate(([px, py]) =>
  [...document.querySelector('canvas').getContext('2d').getImageData(px, py, 1, 1).data.subarray(0, 3)], [x, y]);

// The whole canvas, and the same after a resize has drawn all of it anew.
async function repaintedWhole(page) {
  const before = await canvasPixels(page);
  await page.evaluate(() => dispatchEvent(new Event('resize')));
  await page.clock.runFor(20);
  return { before, after: await canvasPixels(page) };
}

for (const ratio of [1, 2]) {
  test(`the page player draws the recorded state as the desktop paints it, its slider and pointer over it, at device pixel ratio ${ratio}`,
    { skip: !desktopScene }, async () => {
      // Room for the largest client area above the bar: shown at 1:1.
      const { page, context, errors } = await watchingPaused({ width: 700, height: 600, ratio });
      await page.keyboard.press('Home');
      assert.equal(await viewDiffers(page, ratio), '', 'at the start');
      // Played through the drag of Hind3 and the slider change, drawn
      // frame by frame where things moved; then still, and the same.
      await page.keyboard.press('Space');
      await page.clock.runFor(2500);
      await page.keyboard.press('Space');
      const time = await page.evaluate(() => window.kullerfeld.player.time());
      assert.ok(time >= 2400 && time <= 2600, `${time}`);
      assert.equal(await viewDiffers(page, ratio, [280, 240]), '', `after playing to ${time} ms`);
      // What frames drew piece by piece is what a whole drawing gives.
      const { before, after } = await repaintedWhole(page);
      assert.ok(before.data.equals(after.data), 'the canvas differs from a whole drawing of it');
      // Beyond the client area: grey.
      assert.deepEqual(await pixelAt(page, Math.round(600 * ratio), Math.round(100 * ratio)), [128, 128, 128]);
      // The recorded slider at 40: its handle there, its groove beyond.
      const s = await page.evaluate(() => window.kullerfeld.player.state());
      assert.equal(s.Value, 40);
      const [sl, st, sw, sh] = s.Slid.map((v) => v / 15);
      const handle = sl + 4 + 8 + (sw - 8 - 16) * 0.4;
      assert.deepEqual(await pixelAt(page, Math.round(handle * ratio), Math.round((st + sh / 2) * ratio)), [203, 203, 203]);
      assert.deepEqual(await pixelAt(page, Math.round((sl + sw - 20) * ratio), Math.round((st + sh / 2) * ratio)),
        [250, 250, 250]);
      // The pointer where it was released after the drag: (280, 240).
      assert.deepEqual(await pixelAt(page, Math.round(281 * ratio), Math.round(246 * ratio)), [0, 0, 0]);
      assert.deepEqual(errors, []);
      await context.close();
    });
}

test('a double-click shows a ring at the pointer for 300 ms; the pointer takes the recorded shape', async () => {
  const { page, context, errors } = await watchingPaused({ width: 700, height: 600 });
  const at = async (ms) => {
    await page.evaluate((t) => window.kullerfeld.player.seek(t), ms);
    await page.clock.runFor(20);
  };
  // The double-click at 3550 ms, the pointer at (100, 100): the ring's
  // line 14 px to its left, where nothing else is drawn.
  const ring = () => pixelAt(page, 86, 100);
  await at(3540);
  const without = await ring();
  await at(3560);
  const [r, g, b] = await ring();
  assert.ok(r + g + b < 200, `no ring: ${[r, g, b]}`);
  await at(3849);
  assert.notDeepEqual(await ring(), without);
  await at(3851);
  assert.deepEqual(await ring(), without);
  // Over Hind1's top edge, at (396, 240), the pointer is the vertical
  // double arrow, black 8 px above its hot spot; elsewhere the arrow, which
  // points up from its hot spot and leaves that place as it was.
  await page.evaluate(() => window.kullerfeld.player.open(
    'window 8310 7290 8430 7800\nmove 5940 3600 0 0\ntick 100\nmove 3000 1500 0 0\ntick 100\n'));
  await page.keyboard.press('Space');
  await at(50);
  assert.equal((await page.evaluate(() => window.kullerfeld.player.state())).Pointer, 7);
  assert.deepEqual(await pixelAt(page, 396, 232), [0, 0, 0]);
  await at(150);
  assert.deepEqual(await pixelAt(page, 396, 232), [255, 192, 128]);
  assert.deepEqual(await pixelAt(page, 201, 106), [0, 0, 0]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a recording larger than the viewport is shown scaled down, above the bar', async () => {
  const { page, context, errors } = await watchingPaused({ width: 400, height: 320 });
  await page.keyboard.press('Home');
  const barTop = await page.evaluate(() => document.querySelector('[role=toolbar]').getBoundingClientRect().top);
  const zoom = Math.min(400 / 554, barTop / 486);
  const right = Math.round(554 * zoom), bottom = Math.round(486 * zoom);
  assert.ok(bottom <= barTop, `${bottom} > ${barTop}`);
  // The client area ends where it is scaled to, grey beyond it.
  assert.deepEqual(await pixelAt(page, right + 1, 50), [128, 128, 128]);
  assert.deepEqual(await pixelAt(page, right - 2, 50), [255, 192, 128]);
  // Each obstacle's fill at its scaled middle.
  const s = await page.evaluate(() => window.kullerfeld.player.state());
  const fills = [[255, 255, 0], [0, 255, 0], [0, 0, 255], [255, 255, 255], [255, 0, 0]];
  for (let k = 1; k <= 5; ++k) {
    const [l, t, w, h] = s[`Hind${k}`].map((v) => (v / 15) * zoom);
    assert.deepEqual(await pixelAt(page, Math.floor(l + w / 2), Math.floor(t + h / 2)), fills[k - 1], `Hind${k}`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// The bar's rows as the players lay them out: the play button and the
// position first, then each item on the row before while it fits there
// (the position keeping its least width), else on a row of its own below;
// the items of a row side by side in the middle of it, the position taking
// what the first row leaves. Checked against the items where the page
// placed them, each at the width it shows (a wrapped check at the room).
function assertBarRows(parts, record, width, height, name) {
  const B = names.BarField, gap = names.BarGap, room = width - 2 * names.BarSideMargin;
  const places = [B.Play, B.Position, B.Time, B.Speed, B.Check, B.TakeOver, B.Export];
  const rows = places.map((at) => record[at + 4]);
  const widthOf = (i) => parts[i].box[2] - parts[i].box[0];
  assert.deepEqual(rows.slice(0, 2), [0, 0], name);
  let used = widthOf(0) + gap + names.PositionLeast;
  for (let i = 2; i < parts.length; ++i) {
    const fits = used + gap + widthOf(i) <= room;
    assert.equal(rows[i], fits ? rows[i - 1] : rows[i - 1] + 1, `${name}: ${parts[i].name} on row ${rows[i]}`);
    used = fits ? used + gap + widthOf(i) : widthOf(i);
  }
  const top = height - record[B.Height];
  for (let i = 0; i < parts.length; ++i) {
    const [l, t, r, b] = parts[i].box, same = parts.filter((_, j) => rows[j] === rows[i]);
    const middle = (p) => (p.box[1] + p.box[3]) / 2;
    assert.ok(same.every((p) => Math.abs(middle(p) - middle(parts[i])) <= 1), `${name}: row ${rows[i]} is not level`);
    assert.deepEqual([l, t - top, r - l, b - t], record.slice(places[i], places[i] + 4), `${name}: ${parts[i].name}`);
  }
  const first = parts.filter((_, j) => rows[j] === 0);
  assert.equal(first.at(-1).box[2], width - names.BarSideMargin, `${name}: the first row ends at the margin`);
}

// Where the viewport is narrow the bar takes a second row and a long
// closing check wraps: every part shows whole, none over another, inside
// the bar's margins (8 px at the sides, 4 px below), each text within its
// box; the position keeps room to be dragged.
for (const [width, touch] of [[320, false], [390, true], [554, false], [1000, false]]) {
  test(`the player's bar shows whole at ${width} px wide`, async () => {
    const { page, context, errors } = await open({ width, height: 500, touch, ratio: touch ? 3 : 1 });
    const { script, dumps } = recordedSession();
    const wrong = { ...dumps.at(-1), ClientWidth: 1, ClientHeight: 1, OuterWidth: 1, OuterHeight: 1, Pointer: 9,
      SpeedX: 3, SpeedY: 3, DragIndex: 7, Value: 41 };
    const differing = script.replace(/^expect .*$/m, `expect ${JSON.stringify(wrong)}`);
    for (const [name, text, verdict] of [['matching', script, 'matches the recorded end'],
      ['differing', differing, 'differs from the recorded end in the window\'s size, the speed slider, the pointer, the speed, the drag']]) {
      await page.evaluate((t) => window.kullerfeld.player.open(t), text);
      await page.clock.runFor(20);
      const parts = await page.evaluate(() => [...document.querySelector('[role=toolbar]').children].map((e) => {
        const r = e.getBoundingClientRect();
        return { name: e.getAttribute('aria-label') ?? e.textContent, text: e.textContent, box: [r.left, r.top, r.right, r.bottom],
          fits: e.scrollWidth <= e.clientWidth && e.scrollHeight <= e.clientHeight };
      }));
      assert.deepEqual(parts.map((p) => p.name), ['Pause (Space, K)', 'Position (Left, Right, J, L, Home, End)',
        'Time (Comma, Full stop)', 'Speed ([, ])', 'Closing check', 'Take over (T)', 'Export\u2026 (Ctrl+E, Shift+Ctrl+E)'], name);
      assert.equal(parts[4].text, verdict, name);
      for (const { name: part, box: [l, t, r, b], fits } of parts) {
        const what = `${name}: ${part} at ${[l, t, r, b].map(Math.round)}`;
        assert.ok(l >= 8 && r <= width - 8 && t >= 0 && b <= 500 - 4, what);
        assert.ok(fits, `${what} cuts its text`);
        for (const other of parts) {
          const [ol, ot, or, ob] = other.box;
          assert.ok(other.name === part || !(l < or && ol < r && t < ob && ot < b), `${what} meets ${other.name}`);
        }
      }
      const [pl, , pr] = parts[1].box;
      assert.ok(pr - pl >= 60, `${name}: the position is ${pr - pl} px wide`);
      assertBarRows(parts, await page.evaluate(() => window.kullerfeld.player.bar()), width, 500, name);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// Screen readers are told the time as the players' one policy says: while
// playing, once a second; the exact time once it stands still; and the
// page sets the time field's text only when that changes, never per frame.
test('the time is told to screen readers once a second while playing, exactly when still', async () => {
  const { page, context, errors } = await open();
  await page.evaluate((text) => window.kullerfeld.player.open(text), recordedSession().script);
  await page.evaluate(() => {
    window.told = [];
    const timer = document.querySelector('[role=timer]');
    new MutationObserver(() => window.told.push(timer.textContent))
      .observe(timer, { characterData: true, childList: true, subtree: true });
  });
  const told = () => page.evaluate(() => window.told.splice(0));
  await page.clock.runFor(2600);
  assert.deepEqual(await told(), ['0:01.000 / 0:05.000', '0:02.000 / 0:05.000']);
  await page.keyboard.press('Space');
  const time = await page.evaluate(() => window.kullerfeld.player.time());
  const exact = `0:0${Math.floor(time / 1000)}.${String(time % 1000).padStart(3, '0')} / 0:05.000`;
  assert.deepEqual(await told(), [exact]);
  await page.clock.runFor(500);
  await page.keyboard.press('Period');  // a step: still, and exact again
  const stepped = await page.evaluate(() => window.kullerfeld.player.shown().spoken);
  assert.notEqual(stepped, exact);
  assert.deepEqual(await told(), [stepped]);
  assert.deepEqual(errors, []);
  await context.close();
});

// What frames paint is only what the module says changed: a step or a seek
// paints parts of the view (never all of it), and the canvas is then what a
// whole drawing of the moment gives.
for (const ratio of [1, 2]) {
  test(`the player paints only the changed parts, and they add up to a whole drawing, at device pixel ratio ${ratio}`,
    async () => {
      const { page, context, errors } = await watchingPaused({ width: 700, height: 600, ratio });
      const W = names.WatchField;
      const parts = async () => {
        const v = (await page.evaluate(() => window.kullerfeld.player.shown())).values;
        return [v[W.Whole], v[W.PartCount]];
      };
      await page.keyboard.press('Home');
      await page.clock.runFor(20);
      assert.deepEqual(await parts(), [0, 0], 'still');
      const sizes = async () => {
        const s = await page.evaluate(() => window.kullerfeld.player.state());
        return `${s.ClientWidth} ${s.ClientHeight}`;
      };
      // Through the drag, the slider change, the window's resize at 3 s
      // (all of the view then) and the double-click.
      for (const key of ['Period', 'Period', 'Period', 'ArrowRight', 'Period', 'Period', 'ArrowRight', 'Comma',
        'ArrowRight']) {
        const from = await sizes();
        await page.keyboard.press(key);
        const [whole, count] = await parts();
        const what = `${key} to ${await page.evaluate(() => window.kullerfeld.player.time())} ms`;
        assert.equal(whole, from === await sizes() ? 0 : 1, what);
        assert.ok(count >= 1, `${what}: nothing painted`);
        const { before, after } = await repaintedWhole(page);
        let box = null;
        for (let i = 0; i < before.data.length; i += 4) {
          if (before.data.readUInt32LE(i) === after.data.readUInt32LE(i)) continue;
          const x = (i / 4) % before.width, y = Math.floor(i / 4 / before.width);
          box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
        }
        assert.equal(box, null, `${what}: the canvas differs from a whole drawing of it`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
}

test('Ctrl+O opens a file chooser, and the chosen recording plays', async () => {
  const { page, context, errors } = await open();
  // Listening before the key, with a round trip between: the browser takes
  // the chooser over only once Playwright has asked it to.
  const choosing = page.waitForEvent('filechooser');
  await page.clock.runFor(20);
  await page.keyboard.press('Control+o');
  const chooser = await choosing;
  assert.equal(chooser.isMultiple(), false);
  await chooser.setFiles({ name: 'session.replay', mimeType: 'text/plain', buffer: Buffer.from(recordedSession().script) });
  await page.waitForSelector('[role=toolbar]');
  assert.equal(await page.evaluate(() => window.kullerfeld.player.verdict()), 'matches the recorded end');
  assert.equal(await page.evaluate(() => window.kullerfeld.player.duration()), 5000);
  assert.deepEqual(errors, []);
  await context.close();
});

test('an hour\'s recording opens in the page, its memory growing to hold it', async () => {
  const { page, context, errors } = await open();
  const lines = ['window 8310 7290 8430 7800'];
  for (let i = 0; i < 216000; ++i) lines.push(`move ${3000 + (i % 900)} ${3000 + (i % 700)} 0 0`, 'tick 17');
  await page.evaluate((text) => window.kullerfeld.player.open(text), lines.join('\n') + '\n');
  assert.equal(await page.evaluate(() => window.kullerfeld.player.duration()), 216000 * 17);
  assert.deepEqual(errors, []);
  await context.close();
});

// Each field of a record, by the name the page reads it by, against what it
// is to hold; every name has its expectation, and no other.
function assertFields(record, fields, expected, base = 0) {
  const { Count, ...places } = fields;
  assert.deepEqual(Object.keys(places).sort(), Object.keys(expected).sort());
  for (const [name, at] of Object.entries(places)) {
    const want = [expected[name]].flat();
    assert.deepEqual(record.slice(base + at, base + at + want.length), want, name);
  }
  assert.equal(Count, Object.values(expected).flat().length);
}
const sceneOf = (state) => Object.fromEntries(Object.keys(names.SceneField).filter((n) => n !== 'Count')
  .map((n) => [n, state[n]]));

test('the module\'s records read by the names written from its C++ hold the state the replay tool dumps', async () => {
  const { page, context, state } = await open();
  // The keys hold the pointer on the blue obstacle, and its button down:
  // the pointer events they made put the playfield's pointer there too.
  await page.keyboard.press('Tab');
  await page.keyboard.press('3');
  await page.keyboard.press('Space');
  const game = await page.evaluate(() => window.kullerfeld.shown());
  const s = await state();
  assertFields(game.scene, names.SceneField, sceneOf(s));
  assertFields(game.controls, names.ControlField, {
    Slid: s.Slid, Value: s.Value, PointerShape: s.Pointer, KeysX: s.PointerX, KeysY: s.PointerY, ButtonHeld: 1,
    Client: [s.ClientWidth / 15, s.ClientHeight / 15],
  });

  // The player paused right on the recording's double-click.
  const { script } = recordedSession();
  await page.evaluate((text) => window.kullerfeld.player.open(text), script);
  await page.evaluate(() => document.querySelector('[role=toolbar] button').click());
  await page.evaluate(() => window.kullerfeld.player.seek(3550));
  await page.clock.runFor(50);  // a few frames: the last finds nothing changed
  const shown = await page.evaluate(() => window.kullerfeld.player.shown());
  const p = await page.evaluate(() => window.kullerfeld.player.state());
  const W = names.WatchField;
  assertFields(shown.values, names.SceneField, sceneOf(p), W.Scene);
  // Where the view draws, by the core's view geometry at the view's scale.
  const k = (await page.evaluate(() => window.kullerfeld.player.bar()))[names.BarField.Scale] / 15;
  const px = (v) => Math.round(v * k);
  const [bl, bt, bw, bh] = p.Ball;
  const [sl, st, sw, sh] = p.Slid;
  const { Scene, ...rest } = W;
  assertFields(shown.values, { ...rest, Count: W.Count - names.SceneField.Count }, {
    Slid: p.Slid, Value: p.Value, Client: [0, 0, px(p.ClientWidth), px(p.ClientHeight)],
    BallBox: [px(bl) - 2, px(bt) - 2, px(bl + bw) + 2, px(bt + bh) + 2], SlidBox: [px(sl), px(st), px(sl + sw), px(st + sh)],
    PointerKnown: 1, PointerX: px(1500), PointerY: px(1500), PointerButtons: 0, PointerShape: p.Pointer, DoubleClick: 1,
    PointerBox: [px(1500) - 24, px(1500) - 24, px(1500) + 24, px(1500) + 24],
    // Still since the frames before: nothing to paint again.
    Whole: 0, PartCount: 0, Parts: Array(W.Time - W.Parts).fill(0),
    Time: 3550, Playing: 0, Share: 3550 / 5000, BarChanges: 0,
  });
  assert.deepEqual([shown.time, shown.speed, shown.spoken], ['0:03.550 / 0:05.000', '1\u00d7', '0:03.550 / 0:05.000']);
  await context.close();
});

// The player's key sequences that the core's tests run through commandFor
// and apply (tests/player/key_sequences.txt): the page's player comes to
// the same time, speed and state of play.
test('the page\'s player keys lead where the desktop players\' key decisions lead', async () => {
  const lines = readFileSync(resolve(import.meta.dirname, '../player/key_sequences.txt'), 'utf8').split('\n');
  const script = lines.filter((l) => l.startsWith('script ')).map((l) => l.slice(7) + '\n').join('');
  const rows = lines.filter((l) => l && !l.startsWith('#') && !l.startsWith('script '))
    .map((l) => l.split('|').map((column) => column.trim().split(/\s+/)));
  assert.ok(rows.length > 10);
  const { page, context, errors } = await open();
  const player = (call, ...args) => page.evaluate(([c, a]) => window.kullerfeld.player[c](...a), [call, args]);
  const bar = () => page.evaluate(() => document.querySelector('[role=toolbar]'));
  const speedText = (speed) => ({ 0.25: '\u00bc\u00d7', 0.5: '\u00bd\u00d7' })[speed] ?? `${speed}\u00d7`;
  for (const [[name], [from, fromState], keys, end] of rows) {
    await player('open', script);
    await player('seek', Number(from));
    // Paused by the play button, as the core's test pauses with its command.
    if (fromState === 'paused') await page.evaluate(() => document.querySelector('[role=toolbar] button').click());
    for (const key of keys) await page.keyboard.press(key);
    if (end[0] === 'closed') {
      assert.equal(await bar(), null, name);
      continue;
    }
    const [time, speed, state] = end;
    assert.equal(await player('time'), Number(time), name);
    assert.equal(await player('playing'), state === 'playing', name);
    assert.equal(await page.evaluate(() => document.querySelector('[role=toolbar] [aria-label="Speed ([, ])"]').textContent),
      speedText(Number(speed)), name);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('the player keys step, seek and change speed; Esc returns to the game, whose ticks went on', async () => {
  const { page, context, ticks, state, errors } = await open();
  const { script } = recordedSession();
  await page.mouse.move(31, 30);  // a handler runs the ticks due
  const before = await ticks();
  const gameBefore = await state();
  await page.evaluate((text) => window.kullerfeld.player.open(text), script);
  const player = (call) => page.evaluate((c) => window.kullerfeld.player[c](), call);
  const speed = () => page.evaluate(() => document.querySelector('[role=toolbar] [aria-label="Speed ([, ])"]').textContent);
  assert.equal(await player('playing'), true);
  await page.keyboard.press(' ');
  assert.equal(await player('playing'), false);
  const rows = [
    ['Home', 0], ['ArrowRight', 1000], ['Shift+ArrowRight', 1001], ['Shift+ArrowLeft', 1000], ['l', 5000],
    ['j', 0], ['Period', 800], ['Period', 1000], ['Comma', 800], ['7', 3500],
    // Stepping stops between the press and the release of one tick, and
    // the frames after it stay there.
    ['Period', 3510], ['Period', 3510], ['Period', 3550], ['Comma', 3510], ['End', 5000], ['ArrowLeft', 4000],
  ];
  for (const [key, time] of rows) {
    await page.keyboard.press(key);
    assert.equal(await player('time'), time, key);
  }
  await page.keyboard.press(']');
  assert.equal(await speed(), '2\u00d7');
  await page.keyboard.press('[');
  await page.keyboard.press('[');
  assert.equal(await speed(), '\u00bd\u00d7');
  // A drag over the view goes nowhere: the game records nothing of it.
  await page.mouse.move(240, 220);
  await page.mouse.down();
  await page.mouse.move(300, 300);
  await page.mouse.up();
  await page.clock.runFor(2000);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.querySelector('[role=toolbar]')), null);
  await page.mouse.move(31, 30);
  assert.equal(await ticks(), before + 2000);
  const game = await state();
  assert.deepEqual(game.Hind3, gameBefore.Hind3);
  assert.ok(!(await page.evaluate(() => window.kullerfeld.recording())).includes('down 3600'));
  assert.deepEqual(errors, []);
  await context.close();
});

// A file dropped on the page, as the browser hands it over.
async function drop(page, name, text) {
  await page.evaluate(([n, t]) => {
    const data = new DataTransfer();
    data.items.add(new File([t], n, { type: 'text/plain' }));
    document.querySelector('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, [name, text]);
}

test('a dropped recording plays; a malformed one shows the replay tool\'s message and the game goes on', async () => {
  const { page, context, ticks, errors } = await open();
  await drop(page, 'bad.replay', 'window 8310 7290 8430 7800\nbogus\n');
  await page.waitForSelector('[role=alert]');
  assert.match(await page.textContent('[role=alert]'), /^cannot play "bad\.replay": line 2: unknown command "bogus"$/);
  assert.equal(await page.evaluate(() => document.querySelector('[role=toolbar]')), null);
  await page.mouse.move(300, 300);  // a handler runs the ticks due (away from the message)
  const before = await ticks();
  await page.clock.runFor(100);
  await page.mouse.move(301, 300);
  assert.equal(await ticks(), before + 100);
  await assert.rejects(page.evaluate(() => window.kullerfeld.player.open('bogus')), /line 1: unknown command "bogus"/);

  await drop(page, 'good.replay', recordedSession().script);
  await page.waitForSelector('[role=toolbar]');
  assert.equal(await page.evaluate(() => window.kullerfeld.player.verdict()), 'matches the recorded end');
  assert.deepEqual(errors, []);
  await context.close();
});

// The replay tool's state after `lines`.
const dumpOf = (lines) => JSON.parse(execFileSync(process.execPath, [replayJs, '-'], { input: [...lines, 'dump'].join('\n') + '\n' }));

// The page as it looks after taking over: the canvas's size, the page's
// colour around it, the player's bar, where the focus is, the live region.
const lookAfterTakingOver = (page) => page.evaluate(() => {
  const canvas = document.querySelector('canvas');
  return { css: [parseFloat(canvas.style.width), parseFloat(canvas.style.height)], pixels: [canvas.width, canvas.height],
    around: getComputedStyle(document.body).backgroundColor, bar: document.querySelector('[role=toolbar]') !== null,
    focus: document.activeElement.getAttribute('aria-label'), heard: document.getElementById('said').textContent };
});

// T in the page's player, or the bar's button, at a point of the recording:
// the game goes on from the state shown there, a button held there let go
// first, and its recording starts with the recording's lines up to the
// point, so that a save replays whole. The recorded client area is kept
// where the viewport holds it; where it does not, the game takes the
// viewport, as at a resize. `first`: the lines the live game runs before
// anything else.
const takeOvers = [
  { how: 'T', at: 1150, viewport: [554, 486], first: ['up 4200 3600 1 0'], canvas: [554, 486], held: true },
  { how: 'the button', at: 1150, viewport: [554, 486], first: ['up 4200 3600 1 0'], canvas: [554, 486], held: true },
  { how: 'T', at: 2500, viewport: [554, 486], first: [], canvas: [554, 486] },
  { how: 'the button', at: 4000, viewport: [554, 486], first: [], canvas: [400, 300] },
  { how: 'T', at: 1150, viewport: [500, 420], ratio: 2, first: ['up 4200 3600 1 0', 'window 7500 6300 7620 6810'],
    canvas: [500, 420], held: true },
];
for (const c of takeOvers) {
  test(`${c.how} takes over at ${c.at} ms in a ${c.viewport.join('x')} viewport: the game goes on from the point shown, and saves across the join`, async () => {
    const { page, context, state, errors } = await open({ width: c.viewport[0], height: c.viewport[1], ratio: c.ratio ?? 1 });
    const { script } = recordedSession();
    await drop(page, 'session.replay', script);
    await page.waitForSelector('[role=toolbar]');
    await page.keyboard.press('Space');
    await page.evaluate((ms) => window.kullerfeld.player.seek(ms), c.at);
    await page.clock.runFor(20);
    const shown = await page.evaluate(() => window.kullerfeld.player.shown());
    const atPoint = await page.evaluate(() => window.kullerfeld.player.state());
    assert.equal(shown.values[names.WatchField.PointerButtons] !== 0, c.held === true, 'a button held at the point');
    if (c.how === 'T') await page.keyboard.press('t');
    else await page.getByRole('button', { name: 'Take over (T)' }).click();
    const told = `The game goes on from the recording at ${shown.time.split(' / ')[0]}.`;
    await page.waitForFunction((text) => document.getElementById('said').textContent === text, told, { timeout: 20000 });

    const prefix = linesUpTo(sessionLines, c.at);
    const s = await state();
    assert.deepEqual(s, dumpOf([...prefix, ...c.first]));
    if (!c.first.length) assert.deepEqual(s, atPoint);
    assert.equal(s.DragIndex, -100);
    assert.equal((await page.evaluate(() => window.kullerfeld.shown())).controls[names.ControlField.ButtonHeld], 0);
    const ratio = c.ratio ?? 1;
    assert.deepEqual(await lookAfterTakingOver(page), { css: c.canvas, pixels: c.canvas.map((v) => v * ratio),
      around: c.canvas.every((v, i) => v === c.viewport[i]) ? 'rgb(255, 192, 128)' : 'rgb(128, 128, 128)', bar: false,
      focus: 'Speed', heard: told });

    // Not dragging: the mouse moves over the playfield, and nothing follows it.
    await page.mouse.move(Math.round(s.Hind3[0] / 15) + 30, Math.round(s.Hind3[1] / 15) + 20);
    await page.mouse.move(60, 60);
    await page.clock.runFor(300);
    const later = await state();
    for (const name of ['Hind1', 'Hind2', 'Hind3', 'Hind4', 'Hind5']) assert.deepEqual(later[name], s[name], name);
    const saved = await save(page);
    const lines = saved.text.trimEnd().split('\n');
    const start = [...prefix, ...c.first];
    assert.deepEqual(lines.slice(0, start.length), start);
    assert.ok(lines.slice(start.length).some((line) => line.startsWith('move 900 900 ')), 'the live moves follow');
    assert.match(lines.at(-1), /^expect /);
    assert.deepEqual(JSON.parse(lines.at(-1).slice('expect '.length)), await state());
    execFileSync(process.execPath, [replayJs, saved.file]);  // status 0: the check at saving held
    if (replayTool) execFileSync(replayTool, [saved.file]);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('a game taken over keeps its smaller recorded client area until a resize; the player over it has the whole viewport', async () => {
  const { page, context, state, errors } = await open();
  await page.evaluate((text) => window.kullerfeld.player.open(text), recordedSession().script);
  await page.keyboard.press('Space');
  await page.evaluate(() => window.kullerfeld.player.seek(4000));
  await page.keyboard.press('t');
  const canvasSize = () => page.evaluate(() => [document.querySelector('canvas').width, document.querySelector('canvas').height]);
  await page.waitForFunction(() => document.querySelector('[role=toolbar]') === null);
  assert.deepEqual(await canvasSize(), [400, 300]);
  await page.evaluate((text) => window.kullerfeld.player.open(text), recordedSession().script);
  await page.clock.runFor(20);
  assert.deepEqual(await canvasSize(), [554, 486]);
  await page.keyboard.press('Escape');
  assert.deepEqual(await canvasSize(), [400, 300]);
  assert.equal((await state()).ClientWidth, 400 * 15);
  await page.setViewportSize({ width: 600, height: 520 });
  await page.waitForFunction(() => window.kullerfeld.state().ClientWidth === 600 * 15);
  assert.deepEqual(await canvasSize(), [600, 520]);
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(255, 192, 128)');
  assert.deepEqual(errors, []);
  await context.close();
});

// Anything can be dropped by mistake: a video, a file larger than the page
// can hold, one that cannot be read. Each gets a short message naming it,
// and the game goes on.
test('a file of any bytes or size dropped by mistake gets a short message, and the game goes on', async () => {
  const { page, context, ticks, errors } = await open();
  const dropFile = (kind) => page.evaluate((kind) => {
    // One "word" of 5 MB that begins with bytes a terminal would act on.
    const bytes = new Uint8Array(5e6).fill(0x41);
    bytes.set([0, 0x1b, 0x5b, 0x32, 0x4a]);
    const file = new File([bytes], `${kind}.bin`);
    window.fileRead = false;
    const read = file.arrayBuffer.bind(file);
    file.arrayBuffer = () => {
      window.fileRead = true;
      return kind === 'unreadable' ? Promise.reject(new DOMException('it went away', 'NotReadableError')) : read();
    };
    if (kind === 'huge') Object.defineProperty(file, 'size', { value: 3e9 });
    const data = new DataTransfer();
    data.items.add(file);
    document.querySelector('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, kind);
  const message = async () => {
    await page.waitForFunction(() => document.querySelector('[role=alert]')?.isConnected);
    const text = await page.textContent('[role=alert]');
    await page.click('[role=alert]');  // a click puts it away
    return text;
  };
  const cases = [
    ['binary', /^cannot play "binary\.bin": line 1: unknown command "\\x00\\x1B\[2JA{59}"\.\.\. \(5000000 bytes\)$/, true],
    ['huge', /^cannot play "huge\.bin": too large to play in the page$/, false],
    ['unreadable', /^cannot play "unreadable\.bin": it went away$/, true],
  ];
  for (const [kind, expected, read] of cases) {
    await dropFile(kind);
    assert.match(await message(), expected, kind);
    assert.equal(await page.evaluate(() => window.fileRead), read, kind);
    assert.equal(await page.evaluate(() => document.querySelector('[role=toolbar]')), null, kind);
  }
  await page.mouse.move(300, 300);
  const before = await ticks();
  await page.clock.runFor(100);
  await page.mouse.move(301, 300);
  assert.equal(await ticks(), before + 100);
  await drop(page, 'good.replay', recordedSession().script);
  await page.waitForSelector('[role=toolbar]');
  assert.equal(await page.evaluate(() => window.kullerfeld.player.verdict()), 'matches the recorded end');
  assert.deepEqual(errors, []);
  await context.close();
});

test('recordings go both ways: the desktop program\'s plays in the page, the page\'s in the desktop player',
  { skip: !(desktop && playerWindowTests) }, async () => {
    // The real program records offscreen until its file holds ticks (it
    // writes them out about once a second), and is ended as a session ends
    // (SIGTERM), which closes the recording with its check.
    const recorded = join(work, 'desktop.replay');
    const program = spawn(desktop, ['--record', recorded], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    const exited = new Promise((done) => program.on('exit', (code) => done(code)));
    const hasTicks = () => { try { return /^tick [1-9]/m.test(readFileSync(recorded, 'utf8')); } catch { return false; } };
    for (const deadline = Date.now() + 20000; !hasTicks(); await new Promise((done) => setTimeout(done, 50))) {
      assert.ok(Date.now() < deadline, 'waited 20 s for the desktop recording to hold ticks');
    }
    program.kill('SIGTERM');
    assert.equal(await exited, 0);
    const fromDesktop = readFileSync(recorded, 'utf8');
    assert.match(fromDesktop, /\nexpect /);

    const { page, context, errors } = await open();
    await drop(page, 'desktop.replay', fromDesktop);
    await page.waitForSelector('[role=toolbar]');
    assert.equal(await page.evaluate(() => window.kullerfeld.player.verdict()), 'matches the recorded end');
    await page.keyboard.press('Escape');

    await page.mouse.move(240, 220);
    await page.mouse.down();
    await page.mouse.move(300, 260);
    await page.mouse.up();
    await page.clock.runFor(400);
    const saved = await save(page);
    const played = execFileSync(playerWindowTests, ['aRecordingFromOutsidePlaysToItsCheck'], {
      env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', KULLERFELD_PLAY_FILE: saved.file },
    }).toString();
    assert.match(played, /PASS {3}: PlayerWindowTest::aRecordingFromOutsidePlaysToItsCheck\(\)/);
    assert.deepEqual(errors, []);
    await context.close();
  });

test('the slider: named Speed, focused at load, its keys as on the desktop', async () => {
  const { page, context, state } = await open();
  const slider = page.getByRole('slider', { name: 'Speed' });
  assert.equal(await slider.count(), 1);
  assert.equal(await page.evaluate(() => document.activeElement === document.querySelector('input')), true);
  const rows = [['PageUp', 15], ['ArrowRight', 16], ['PageDown', 11], ['ArrowLeft', 10], ['End', 100], ['Home', 0]];
  for (const [key, value] of rows) {
    await page.keyboard.press(key);
    const s = await state();
    assert.equal(s.Value, value, key);
    assert.equal(s.SpeedX, value + 1, key);
    assert.equal(await slider.inputValue(), String(value), key);
  }
  await context.close();
});

test('a viewport resize lays the slider out again', async () => {
  const { page, context, state } = await open();
  await page.setViewportSize({ width: 400, height: 300 });
  await page.waitForFunction(() => window.kullerfeld.state().ClientWidth === 6000);
  const s = await state();
  assert.deepEqual(s.Slid, [0, 4125, 6000, 375]);
  assert.equal(s.OuterWidth, 6120);
  assert.deepEqual(s.Hind1, [4800, 3600, 2295, 255]);  // shapes stay
  const box = await page.locator('input').boundingBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [0, 275, 400, 25]);
  await context.close();
});

// The playfield from the keyboard: each row's keys, as real key presses
// through Chromium's input, against the same gesture made with the mouse in
// a fresh page; the page's own recording of the keys replays with status 0
// to the state at saving. Positions in CSS pixels, the state in twips.
const keyRows = [
  { name: 'Tab, 3, Space, Right x6, Space drags Hind3 60 px right',
    keys: ['Tab', '3', 'Space', ...Array(6).fill('ArrowRight'), 'Space'],
    mouse: [['move', 240, 220], ['down', 240, 220], ['move', 300, 220], ['up', 300, 220]],
    check: (start, s) => assert.deepEqual(s.Hind3, [start.Hind3[0] + 900, ...start.Hind3.slice(1)]) },
  { name: '1, Shift+Up x8 onto its top edge, Space, Up x3, Space makes Hind1 30 px taller',
    keys: ['Tab', '1', ...Array(8).fill('Shift+ArrowUp'), 'Space', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Space'],
    mouse: [['move', 400, 240], ['down', 400, 240], ['move', 400, 210], ['up', 400, 210]],
    check: (start, s) => assert.deepEqual(s.Hind1, [4800, 3600 - 450, 2295, 255 + 450]) },
  { name: 'arrows on from where the mouse left the pointer, Enter places the ball there',
    before: [['move', 100, 100]], keys: ['Tab', 'ArrowLeft', 'ArrowLeft', 'ArrowUp', 'Enter'],
    mouse: [['move', 80, 90], ['dblclick', 80, 90]],
    check: (start, s) => assert.deepEqual(s.Ball.slice(0, 2), [1200, 1350]) },
  { name: 'a drag that ends under the slider leaves the keys\' pointer just above it, where Enter places the ball',
    before: [['move', 240, 220], ['down', 240, 220], ['move', 240, 475], ['up', 240, 475]], keys: ['Tab', 'Enter'],
    check: (start, s) => assert.deepEqual(s.Ball.slice(0, 2), [240 * 15, start.Slid[1] - 15]) },
  { name: 'Ctrl or Alt with an arrow is the browser\'s: the keys\' pointer stays',
    before: [['move', 100, 100]], keys: ['Tab', 'Control+ArrowLeft', 'Alt+ArrowUp', 'Enter'],
    check: (start, s) => assert.deepEqual(s.Ball.slice(0, 2), [1500, 1500]) },
  { name: 'Escape lets go of a held obstacle',
    keys: ['Tab', '5', 'Space', 'ArrowDown', 'ArrowDown', 'Escape', 'ArrowDown'],
    mouse: [['move', 270, 350], ['down', 270, 350], ['move', 270, 370], ['up', 270, 370]],
    check: (start, s) => {
      assert.notEqual(s.DragIndex, 5);
      assert.deepEqual(s.Hind5, [start.Hind5[0], start.Hind5[1] + 300, ...start.Hind5.slice(2)]);
    } },
  { name: 'Shift+Tab returns to the slider, whose keys still set the speed',
    keys: ['Tab', 'ArrowRight', 'Shift+Tab', 'ArrowRight', 'PageUp'],
    check: (start, s) => assert.equal(s.Value, 16) },
];

async function mouseGesture(page, steps) {
  for (const [kind, x, y] of steps) {
    if (kind === 'move') await page.mouse.move(x, y);
    else if (kind === 'down') await page.mouse.down();
    else if (kind === 'up') await page.mouse.up();
    else await page.mouse.dblclick(x, y);
  }
}

for (const row of keyRows) {
  test(`keys: ${row.name}; the recording replays, and the mouse does the same`, async () => {
    const { page, context, state, errors } = await open();
    const start = await state();
    await mouseGesture(page, row.before ?? []);
    for (const key of row.keys) await page.keyboard.press(key);
    const keyed = await state();
    row.check(start, keyed);
    const saved = await save(page);
    execFileSync(process.execPath, [replayJs, saved.file]);  // status 0: the check at saving held
    if (replayTool) execFileSync(replayTool, [saved.file]);
    assert.deepEqual(errors, []);
    await context.close();
    if (!row.mouse) return;
    const byMouse = await open();
    await mouseGesture(byMouse.page, row.mouse);
    const moused = await byMouse.state();
    for (const name of ['Ball', 'Hind1', 'Hind2', 'Hind3', 'Hind4', 'Hind5', 'DragIndex', 'SizeMode', 'Value']) {
      assert.deepEqual(moused[name], keyed[name], name);
    }
    await byMouse.context.close();
  });
}

test('keys: the live region says where the pointer is and what it would do, after each key of a drag', async () => {
  const { page, context } = await open();
  const canvas = page.getByRole('application', { name: 'Playfield' });
  assert.equal(await canvas.count(), 1);
  const live = page.locator('[aria-live="polite"]');
  const said = () => live.textContent();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'CANVAS');
  assert.equal(await said(), 'Pointer at 277, 230. Over the blue obstacle.');  // the middle above the slider
  const steps = [
    ['3', 'Pointer at 272, 248. Over the blue obstacle.'],
    ['Space', 'Pointer at 272, 248. Holding the blue obstacle.'],
    ['ArrowRight', 'Pointer at 282, 248. Holding the blue obstacle.'],
    ['Space', 'Pointer at 282, 248. Over the blue obstacle.'],
    ['1', 'Pointer at 396, 248. Over the yellow obstacle.'],
  ];
  for (const [key, text] of steps) {
    await page.keyboard.press(key);
    assert.equal(await said(), text, key);
  }
  for (let i = 0; i < 8; ++i) await page.keyboard.press('Shift+ArrowUp');
  assert.equal(await said(), "Pointer at 396, 240. On the yellow obstacle's top edge: Space to resize.");
  await page.keyboard.press('Space');
  assert.equal(await said(), 'Pointer at 396, 240. Resizing the yellow obstacle.');
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  assert.equal(await said(), 'Pointer at 396, 240. Ball placed at 396, 240.');
  // The description is the live region's, so that it is read on focus too.
  assert.equal(await page.evaluate(() => document.querySelector('canvas').getAttribute('aria-describedby')),
    await live.getAttribute('id'));
  // As assistive technology gets it from the browser: the region, polite,
  // holding the text, though it is the canvas's fallback and never drawn;
  // the playfield described by it.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Accessibility.enable');
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const text = 'Pointer at 396, 240. Ball placed at 396, 240.';
  const region = nodes.find((n) => (n.properties ?? []).some((p) => p.name === 'live' && p.value.value === 'polite'));
  assert.ok(region && !region.ignored, 'a polite live region');
  const inRegion = nodes.filter((n) => n.parentId === region.nodeId).map((n) => n.name?.value);
  assert.deepEqual(inRegion, [text]);
  const field = nodes.find((n) => n.role?.value === 'application');
  assert.equal(field.name.value, 'Playfield');
  assert.equal(field.description.value, text);
  await context.close();
});

for (const ratio of [1, 2]) {
  test(`keys: the focused playfield shows its outline and the keys' pointer at device pixel ratio ${ratio}`, async () => {
    const { page, context, state } = await open({ ratio });
    const frame = () => page.clock.runFor(20);
    const balls = [(await state()).Ball];
    const before = await canvasPixels(page);
    await page.keyboard.press('Tab');
    await frame();
    const focused = await canvasPixels(page);
    // The ball flew on meanwhile: its old and new places are left out.
    balls.push((await state()).Ball);
    const onBall = (x, y) => balls.some(([l, t, w, h]) =>
      x >= (l / 15 - 2) * ratio && x <= ((l + w) / 15 + 2) * ratio && y >= (t / 15 - 2) * ratio && y <= ((t + h) / 15 + 2) * ratio);
    const { width } = before;
    const at = (img, x, y) => [...img.data.subarray(4 * (y * width + x), 4 * (y * width + x) + 3)];
    const bottom = 461 * ratio;  // the slider's top
    for (const [x, y] of [[0, 0], [width - 1, 100], [300, bottom - 1], [0, bottom / 2]]) {
      assert.deepEqual(at(focused, x, y), [0, 0, 0], `black at ${x}, ${y}`);
    }
    assert.deepEqual(at(focused, ratio, ratio), [255, 255, 255]);
    assert.deepEqual(at(before, 0, 0), [255, 192, 128]);
    // Inside the outline only the pointer's place changed.
    let nearPointer = 0, elsewhere = 0;
    for (let y = 3 * ratio; y < bottom - 3 * ratio; ++y) {
      for (let x = 3 * ratio; x < width - 3 * ratio; ++x) {
        if (onBall(x, y) || at(focused, x, y).join() === at(before, x, y).join()) continue;
        const near = Math.abs(x / ratio - 277) <= 24 && Math.abs(y / ratio - 230) <= 24;  // the pointer's reach
        near ? ++nearPointer : ++elsewhere;
      }
    }
    assert.ok(nearPointer > 20, `${nearPointer} pixels of the pointer`);
    assert.equal(elsewhere, 0);
    await page.keyboard.press('Shift+Tab');
    await frame();
    // Nothing of the focus stays: away from the ball, the canvas is as
    // before the focus came.
    const unfocused = await canvasPixels(page);
    balls.push((await state()).Ball);
    let left = 0;
    for (let y = 0; y < before.height; ++y) {
      for (let x = 0; x < width; ++x) {
        if (!onBall(x, y) && at(unfocused, x, y).join() !== at(before, x, y).join()) ++left;
      }
    }
    assert.equal(left, 0, 'pixels of the focus left behind');
    await context.close();
  });
}

// The help F1 or ? shows: the module's sections as headings, each line a
// paragraph, some 65 characters wide with the same margin either side.
const HelpHeadings = ['The game', 'The keyboard', 'Recording', 'Watching', "The player's keys", 'Dropping',
  "The windows' keys", 'Version'];

async function checkHelp(page, key) {
  const help = page.getByRole('dialog', { name: 'Kullerfeld help' });
  assert.equal(await help.isVisible(), true, key);
  assert.deepEqual(await help.getByRole('heading', { level: 3 }).allTextContents(), HelpHeadings, key);
  const text = await help.textContent();
  assert.match(text, /Enter: double-click\./);
  assert.match(text, /Ctrl\+S saves it so far as a \.replay file/);
  assert.match(text, /F1 or \?: this help; Esc closes it\./);
  assert.match(text, /Kullerfeld \d+\.\d+\.\d+/);
  assert.doesNotMatch(text, /--record|Ctrl\+W: close/, 'the desktops\' words');
  const measured = await page.evaluate(() => {
    const dialog = document.querySelector('dialog'), box = dialog.getBoundingClientRect();
    const style = getComputedStyle(dialog);
    const inner = dialog.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const ruler = document.createElement('span');
    ruler.textContent = 'abcdefghijklmnopqrstuvwxyz';
    dialog.querySelector('p').append(ruler);
    const average = ruler.getBoundingClientRect().width / 26;
    ruler.remove();
    const widest = [...dialog.querySelectorAll('p')].reduce((a, p) => Math.max(a, p.getBoundingClientRect().width), 0);
    const p = dialog.querySelector('p').getBoundingClientRect();
    return { characters: inner / average, widest, inner, left: p.left - box.left - dialog.clientLeft,
      right: box.left + dialog.clientLeft + dialog.clientWidth - p.right };
  });
  assert.ok(measured.characters >= 45 && measured.characters <= 80, JSON.stringify(measured));
  assert.ok(Math.abs(measured.left - measured.right) <= 1 && measured.left > 0, JSON.stringify(measured));
  assert.ok(measured.widest <= measured.inner + 0.5, JSON.stringify(measured));
  return help;
}

test('keys: F1 or ? shows the help, Esc closes it, and the game goes on beneath it', async () => {
  const { page, context, ticks } = await open();
  for (const key of ['F1', '?']) {
    await page.keyboard.press(key);
    const help = await checkHelp(page, key);
    const before = await ticks();
    await page.clock.runFor(100);
    assert.ok((await ticks()) >= before + 90, 'ticks go on');
    await page.keyboard.press('Escape');
    assert.equal(await help.isVisible(), false, key);
  }
  // Esc with the help open closes only the help: a held obstacle stays held.
  await page.keyboard.press('Tab');
  await page.keyboard.press('3');
  await page.keyboard.press('Space');
  await page.keyboard.press('F1');
  await page.keyboard.press('Escape');
  const { DragIndex } = await page.evaluate(() => window.kullerfeld.state());
  assert.equal(DragIndex, 3);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'CANVAS', 'the focus returns');
  await context.close();
});

test('keys: F1 or ? in the player shows the same help; Esc closes the help and leaves the player open', async () => {
  const { page, context } = await watchingPaused();
  for (const key of ['F1', '?']) {
    await page.keyboard.press(key);
    const help = await checkHelp(page, key);
    await page.keyboard.press('Escape');
    assert.equal(await help.isVisible(), false, key);
    assert.notEqual(await page.evaluate(() => document.querySelector('[role=toolbar]')), null, 'the player stays');
  }
  await context.close();
});

// Frames drawn change by change: with the playfield focused, the keys'
// pointer wandering, Hind3 dragged by keys and the ball flying; and with
// the slider focused and at End, the ball flying across the obstacles far
// from its last place each frame.
const changeByChange = [
  { name: 'keys and frames', keys: ['Tab', 'ArrowUp', 'ArrowUp', 'ArrowLeft', 'ArrowLeft', '3', 'Space', 'ArrowRight',
    'ArrowDown', 'ArrowRight', 'Space', 'ArrowUp', 'ArrowUp', 'ArrowUp', '1'], dragged: true },
  { name: 'the ball at full speed', keys: ['End', ...Array(60).fill(null)], dragged: false },
];
for (const row of changeByChange) for (const ratio of [1, 2]) {
  test(`${row.name}: the canvas drawn change by change is the desktop's drawing of the moment, at device pixel ratio ${ratio}`,
    { skip: !desktopScene }, async () => {
      const { page, context, state, errors } = await open({ ratio });
      for (const key of row.keys) {
        if (key) await page.keyboard.press(key);
        await page.clock.runFor(17);
      }
      await page.clock.runFor(300);
      const s = await state();
      const canvas = await canvasPixels(page);
      const desktop = desktopPixels(s, 554, 486, ratio);
      // Above the slider and inside the outline; the ball's box and the
      // keys' pointer where it is now aside.
      const rows = Math.floor((s.Slid[1] / 15) * ratio);
      const [bl, bt, bw, bh] = s.Ball.map((v) => (v / 15) * ratio);
      const [px, py] = [s.PointerX, s.PointerY].map((v) => Math.round((v / 15) * ratio));
      const reach = Math.ceil(24 * ratio);
      const aside = (x, y) => (x >= bl - 2 && x <= bl + bw + 2 && y >= bt - 2 && y <= bt + bh + 2) ||
        (Math.abs(x - px) <= reach && Math.abs(y - py) <= reach);
      const edge = 2 * Math.round(ratio);
      let differing = 0, first = '';
      for (let y = edge; y < rows - edge; ++y) {
        for (let x = edge; x < canvas.width - edge; ++x) {
          if (aside(x, y)) continue;
          const i = (y * canvas.width + x) * 4;
          if (canvas.data[i] === desktop[i] && canvas.data[i + 1] === desktop[i + 1] && canvas.data[i + 2] === desktop[i + 2]) continue;
          if (differing++ === 0) first = `(${x}, ${y}): page ${[...canvas.data.subarray(i, i + 3)]}, desktop ${[...desktop.subarray(i, i + 3)]}`;
        }
      }
      if (row.dragged) assert.notDeepEqual(s.Hind3, [3360, 3120, 1455, 1215], 'Hind3 was dragged');
      else assert.equal(s.Value, 100, 'the slider is at End');
      assert.equal(differing, 0, `${differing} device pixels differ, first at ${first}`);
      assert.deepEqual(errors, []);
      await context.close();
    });
}

// Figures of the WebAssembly build: the page in headless Chromium (size,
// navigation to first painted frame, script time per frame, ticks per
// second of the real clock, the player, pointer steps by keys against the
// mouse), the page's frames in Firefox ESR, and the replay tool under
// Node.js against the native one. Prints a table and, last, one JSON line.
//
//   node bench/web_bench.mjs BUILD-DIR [WEB-NOEXCEPT-DIR]

import { execFileSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';
import puppeteer from '../tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';

const build = resolve(process.argv[2] ?? 'build');
const noexcept = process.argv[3] && resolve(process.argv[3]);
const html = `${build}/web/kullerfeld.html`;
const figures = {};

figures['web.html_bytes'] = statSync(html).size;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

// Navigation to first painted frame: the first contentful paint, which is
// the canvas's first frame (the page draws nothing else), over 5 loads.
const firstPaints = [];
for (let i = 0; i < 5; ++i) {
  const page = await browser.newPage({ viewport: { width: 554, height: 486 } });
  await page.goto(pathToFileURL(html).href);
  firstPaints.push(await page.evaluate(() => new Promise((done) => {
    const look = () => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      if (paint) done(paint.startTime); else setTimeout(look, 20);
    };
    look();
  })));
  await page.close();
}
firstPaints.sort((a, b) => a - b);
figures['web.first_paint_ms'] = firstPaints[2];

// Script time per frame: Chromium's own count of script time (DevTools
// protocol, ScriptDuration) over at least 1000 frames, counted by a
// wrapper of requestAnimationFrame put in by the benchmark, not the page.
// The same wrapper times each of the page's frame callbacks with
// performance.now(), the one measure that Firefox gives as well: it leaves
// out what the browser does around the callback (ScriptDuration holds
// that too), so it runs a little under ScriptDuration.
const timedFrames = () => {
  const raf = window.requestAnimationFrame.bind(window);
  const now = performance.now.bind(performance);
  let frames = 0, callbackMs = 0;
  Object.defineProperty(window, '__benchFrames', { get: () => frames });
  Object.defineProperty(window, '__benchCallbackMs', { get: () => callbackMs });
  window.requestAnimationFrame = (callback) => raf((t) => {
    ++frames;
    const start = now();
    callback(t);
    callbackMs += now() - start;
  });
};
const page = await browser.newPage({ viewport: { width: 554, height: 486 } });
await page.addInitScript(timedFrames);
await page.goto(pathToFileURL(html).href);
await page.waitForFunction(() => window.kullerfeld && window.kullerfeld.ticks() > 500);
await page.keyboard.press('End');  // fast: the ball moves, and is drawn, every frame
const cdp = await page.context().newCDPSession(page);
await cdp.send('Performance.enable');
const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
const framesAt = () => page.evaluate(() => window.__benchFrames);
const callbackMsAt = () => page.evaluate(() => window.__benchCallbackMs);
const ticksAt = () => page.evaluate(() => window.kullerfeld.ticks());
const startFrames = await framesAt();
const startCallbackMs = await callbackMsAt();
const startScript = await metric('ScriptDuration');
const startTicks = await ticksAt();
const startWall = performance.now();
await page.waitForFunction((from) => window.__benchFrames >= from + 1100, startFrames, { timeout: 60000, polling: 500 });
await new Promise((r) => setTimeout(r, Math.max(0, 20000 - (performance.now() - startWall))));
const frames = (await framesAt()) - startFrames;
const script = (await metric('ScriptDuration')) - startScript;
const callbackMs = (await callbackMsAt()) - startCallbackMs;
const ticks = (await ticksAt()) - startTicks;
const wall = (performance.now() - startWall) / 1000;
figures['web.frames'] = frames;
figures['web.frames_per_s'] = frames / wall;
figures['web.script_ms_per_frame'] = (script * 1000) / frames;
figures['web.frame_callback_ms'] = callbackMs / frames;
figures['web.ticks_per_s'] = ticks / wall;
// The page's player, with an hour recorded as the recorder writes it: the
// pointer moving 60 times a second, a drag of Hind3 every ten seconds.
function hourRecording() {
  const lines = ['window 8310 7290 8430 7800'];
  for (let frame = 0; frame < 60 * 60 * 60; ++frame) {
    const angle = frame * 0.05;
    const x = 3600 + Math.trunc(900 * Math.cos(angle)), y = 3300 + Math.trunc(900 * Math.sin(angle));
    const held = frame % 600 >= 300 && frame % 600 < 420;
    if (frame % 600 === 300) lines.push(`down ${x} ${y} 1 0`);
    lines.push(`move ${x} ${y} ${held ? 1 : 0} 0`);
    if (frame % 600 === 420) lines.push(`up ${x} ${y} 1 0`);
    lines.push(frame % 3 === 2 ? 'tick 16' : 'tick 17');
  }
  return lines.join('\n') + '\n';
}
const hour = hourRecording();
const loads = [];
for (let i = 0; i < 3; ++i) {
  loads.push(await page.evaluate((text) => {
    const start = performance.now();
    window.kullerfeld.player.open(text);
    const ms = performance.now() - start;
    window.kullerfeld.player.close();
    return ms;
  }, hour));
}
figures['web.player_load_ms'] = Math.min(...loads);
const seeks = await page.evaluate((text) => {
  const player = window.kullerfeld.player;
  player.open(text);
  let seed = 20261213;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const times = [];
  for (let i = 0; i < 200; ++i) {
    const at = Math.floor(random() * player.duration());
    const start = performance.now();
    player.seek(at);
    times.push(performance.now() - start);
  }
  player.seek(0);
  return times.sort((a, b) => a - b);
}, hour);
figures['web.player_seek_median_ms'] = seeks[100];
figures['web.player_seek_worst_ms'] = seeks[199];
// Playing at 1x from the start (it is playing since it opened).
const playFrames = await framesAt();
const playScript = await metric('ScriptDuration');
await page.waitForFunction((from) => window.__benchFrames >= from + 1000, playFrames, { timeout: 60000, polling: 500 });
figures['web.player_script_ms_per_frame'] = ((await metric('ScriptDuration')) - playScript) * 1000 / ((await framesAt()) - playFrames);
await page.close();

// 1000 steps of the pointer at 30 a second over open ground, 20 one way and
// 20 back, beside the game animating: by the arrow keys on the focused
// playfield (its pointer drawn) and by the real mouse, each in a fresh
// page. The page's main-thread time (Chromium's TaskDuration) over them.
async function pointerSteps(byKeys) {
  const steps = await browser.newPage({ viewport: { width: 554, height: 486 } });
  await steps.goto(pathToFileURL(html).href);
  await steps.waitForFunction(() => window.kullerfeld && window.kullerfeld.ticks() > 500);
  await steps.mouse.move(100, 40);
  if (byKeys) await steps.keyboard.press('Tab');
  const session = await steps.context().newCDPSession(steps);
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const start = await busy();
  const startWall = performance.now();
  for (let i = 0; i < 1000; ++i) {
    const phase = i % 40, right = phase < 20;
    if (byKeys) await steps.keyboard.press(right ? 'ArrowRight' : 'ArrowLeft');
    else await steps.mouse.move(100 + 10 * (right ? phase + 1 : 39 - phase), 40);
    const due = startWall + ((i + 1) * 1000) / 30;
    await new Promise((r) => setTimeout(r, Math.max(0, due - performance.now())));
  }
  const seconds = (await busy()) - start;
  const wall = (performance.now() - startWall) / 1000;
  await steps.close();
  return seconds / wall;
}
figures['web.mouse_steps_busy_per_s'] = await pointerSteps(false);
figures['web.key_steps_busy_per_s'] = await pointerSteps(true);
await browser.close();

// The same frames in Debian's Firefox ESR (puppeteer-core over WebDriver
// BiDi, as the engine tests drive it): the page's frame callbacks timed by
// the same wrapper, over at least 1000 frames with the slider at End.
// Firefox rounds performance.now() to a millisecond unless told not to;
// the benchmark's profile tells it not to, or no frame would measure.
const firefox = await puppeteer.launch({
  browser: 'firefox',
  protocol: 'webDriverBiDi',
  executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
  headless: true,
  extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false },
});
const foxPage = await firefox.newPage();
await foxPage.setViewport({ width: 554, height: 486 });
await foxPage.evaluateOnNewDocument(timedFrames);
await foxPage.goto(pathToFileURL(html).href);
await foxPage.waitForFunction(() => window.kullerfeld && window.kullerfeld.ticks() > 500);
await foxPage.keyboard.press('End');
const foxAt = () => foxPage.evaluate(() => [window.__benchFrames, window.__benchCallbackMs]);
const [foxStartFrames, foxStartMs] = await foxAt();
await foxPage.waitForFunction((from) => window.__benchFrames >= from + 1100, { timeout: 60000, polling: 500 }, foxStartFrames);
const [foxEndFrames, foxEndMs] = await foxAt();
figures['web.firefox_frames'] = foxEndFrames - foxStartFrames;
figures['web.firefox_frame_callback_ms'] = (foxEndMs - foxStartMs) / figures['web.firefox_frames'];
await firefox.close();

// The replay tool: ticks per second, native against WebAssembly in Node.js
// (with and without WebAssembly exceptions), start-up subtracted: the best
// of three runs of `tick 0` (Node.js, compiling the module, reading the
// script) from the best of three of one line of 2 x 10^7 ticks. What is left
// of the engine's warm-up in it (baseline code until the optimised code is
// swapped in, see Timer1_Ticks) is about 1 %: 2 x 10^8 ticks give the same
// figure. The target: the WebAssembly build at least half as fast.
function seconds(command, args, script) {
  const start = process.hrtime.bigint();
  execFileSync(command, args, { input: script });
  return Number(process.hrtime.bigint() - start) / 1e9;
}
function ticksPerSecond(command, args) {
  const count = 20_000_000;
  const best = (script) => Math.min(...[1, 2, 3].map(() => seconds(command, args, script)));
  return count / (best(`tick ${count}\n`) - best('tick 0\n'));
}
figures['replay.native_ticks_per_s'] = ticksPerSecond(`${build}/kullerfeld-replay`, []);
figures['replay.web_ticks_per_s'] = ticksPerSecond('node', [`${build}/web/kullerfeld-replay.js`]);
figures['replay.web_ratio_to_native'] = figures['replay.web_ticks_per_s'] / figures['replay.native_ticks_per_s'];
if (noexcept) figures['replay.web_noexcept_ticks_per_s'] = ticksPerSecond('node', [`${noexcept}/kullerfeld-replay.js`]);

const row = (what, value, target = '') => console.log(`${what.padEnd(58)} ${String(value).padStart(14)}  ${target}`);
row('kullerfeld.html (bytes)', figures['web.html_bytes'], `(target <= 153600) ${figures['web.html_bytes'] <= 153600 ? 'met' : 'MISSED'}`);
row('navigation to first painted frame (ms, median of 5)', figures['web.first_paint_ms'].toFixed(1));
row(`script time per frame, ${frames} frames (ms, ScriptDuration)`, figures['web.script_ms_per_frame'].toFixed(4),
    `(target <= 0.08) ${figures['web.script_ms_per_frame'] <= 0.08 ? 'met' : 'MISSED'}`);
row('  the page\'s frame callback alone (ms, performance.now)', figures['web.frame_callback_ms'].toFixed(4));
row(`Firefox ESR: the page's frame callback, ${figures['web.firefox_frames']} frames (ms)`,
    figures['web.firefox_frame_callback_ms'].toFixed(4),
    `(target <= 0.25) ${figures['web.firefox_frame_callback_ms'] <= 0.25 ? 'met' : 'MISSED'}`);
row('frames per second', figures['web.frames_per_s'].toFixed(2));
row('player: an hour\'s recording opened (ms, best of 3)', figures['web.player_load_ms'].toFixed(1),
    `(target <= 1000) ${figures['web.player_load_ms'] <= 1000 ? 'met' : 'MISSED'}`);
row('player: seek, median of 200 (ms)', figures['web.player_seek_median_ms'].toFixed(3));
row('player: seek, worst of 200 (ms)', figures['web.player_seek_worst_ms'].toFixed(3),
    `(target <= 20) ${figures['web.player_seek_worst_ms'] <= 20 ? 'met' : 'MISSED'}`);
row('player: script time per frame while playing (ms)', figures['web.player_script_ms_per_frame'].toFixed(4),
    `(target <= 0.3) ${figures['web.player_script_ms_per_frame'] <= 0.3 ? 'met' : 'MISSED'}`);
const keyRatio = figures['web.key_steps_busy_per_s'] / figures['web.mouse_steps_busy_per_s'];
row('1000 pointer steps at 30/s: main-thread s per s, mouse moves', figures['web.mouse_steps_busy_per_s'].toFixed(4));
row('1000 pointer steps at 30/s: main-thread s per s, arrow keys', figures['web.key_steps_busy_per_s'].toFixed(4),
    `(${keyRatio.toFixed(3)}x the mouse; target <= 1.2) ${keyRatio <= 1.2 ? 'met' : 'MISSED'}`);
const tps = figures['web.ticks_per_s'];
row(`ticks per second of the real clock over ${wall.toFixed(1)} s`, tps.toFixed(2),
    `(target 1000 +- 0.5 %) ${tps >= 995 && tps <= 1005 ? 'met' : 'MISSED'}`);
row('replay: native ticks per second', figures['replay.native_ticks_per_s'].toExponential(3));
const replayRatio = figures['replay.web_ratio_to_native'];
row('replay: WebAssembly in Node.js, ticks per second', figures['replay.web_ticks_per_s'].toExponential(3),
    `(${replayRatio.toFixed(2)}x native; target >= 0.5) ${replayRatio >= 0.5 ? 'met' : 'MISSED'}`);
if (noexcept) {
  row('replay: WebAssembly without exceptions, ticks per second', figures['replay.web_noexcept_ticks_per_s'].toExponential(3),
      `(exceptions cost ${((figures['replay.web_noexcept_ticks_per_s'] / figures['replay.web_ticks_per_s'] - 1) * 100).toFixed(1)} % per tick)`);
}
console.log(JSON.stringify(figures));

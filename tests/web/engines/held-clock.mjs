// The page as the engine tests open it: the built file as it is (`live`),
// and a copy (`held`) whose clock stands until the test moves it, so that
// where the ball is and how many ticks ran depend on nothing but the
// test's steps, in any engine and on any machine. The copy differs from
// the page only by a script at the top of its head, run before the page's
// own: performance.now() reads the held time, requestAnimationFrame waits
// for the test's window.heldClock.runFor(ms), which runs a frame every
// 16 ms of it; and errors thrown in the page are kept in
// window.heldClock.errors.

import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const clockScript = `<script>
(() => {
  'use strict';
  let now = 1000;
  let frames = [];
  const errors = [];
  performance.now = () => now;
  window.requestAnimationFrame = (callback) => frames.push(callback);
  window.cancelAnimationFrame = () => {};
  addEventListener('error', (e) => errors.push(String(e.message)));
  addEventListener('unhandledrejection', (e) => errors.push(String(e.reason)));
  Object.defineProperty(window, 'heldClock', { value: Object.freeze({
    errors,
    runFor(ms) {
      const end = now + ms;
      while (now < end) {
        now = Math.min(end, now + 16);
        const due = frames;
        frames = [];
        for (const callback of due) callback(now);
      }
    },
  }) });
})();
</script>
`;

// The two pages' file: URLs; the held copy is written into `dir`.
export function pageUrls(html, dir) {
  const text = readFileSync(html, 'utf8');
  const head = text.indexOf('<head>');
  if (head < 0) throw new Error(`${html}: no <head> to put the held clock in`);
  const at = head + '<head>'.length;
  const held = join(dir, 'kullerfeld-held.html');
  writeFileSync(held, text.slice(0, at) + '\n' + clockScript + text.slice(at));
  return { live: pathToFileURL(html).href, held: pathToFileURL(held).href };
}

// Debian's WebKitGTK: its MiniBrowser in automation mode, driven by
// WebKitWebDriver through selenium-webdriver, on the X display the test
// runs under (an X server of its own). One browser for the run; every tab is the page
// loaded anew in its one window, sized so that the viewport is as asked.
//
// What WebDriver classic offers here, and what stands in for the rest:
// - the mouse and the keys are real input actions, synthesized by the
//   engine, as in the other engines;
// - the file chooser that Ctrl+O opens is a native dialog that WebDriver
//   cannot reach, but it sets files on an <input type=file> in the
//   document: the chooser the page clicks is put in the document instead
//   of opening the dialog, and the file set on it there;
// - the MiniBrowser saves no downloads under automation: the text that
//   Ctrl+S hands to the browser is read from the link the page clicks.

import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { Builder, By, Key, Origin } from 'selenium-webdriver';

const minibrowser = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const keys = {
  ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
  PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Home: Key.HOME, End: Key.END, Tab: Key.TAB, Enter: Key.ENTER,
  Escape: Key.ESCAPE, Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT,
};
const keyOf = (name) => keys[name] ?? name;

const freePort = () => new Promise((done, fail) => {
  const server = createServer();
  server.on('error', fail);
  server.listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => done(port));
  });
});

export async function launch({ work }) {
  const port = await freePort();
  const service = spawn(process.env.WEBKIT_WEBDRIVER ?? 'WebKitWebDriver', [`--port=${port}`],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  const exited = new Promise((done) => service.on('exit', done));
  const server = `http://127.0.0.1:${port}`;
  for (const deadline = Date.now() + 20000; ; await new Promise((r) => setTimeout(r, 100))) {
    try {
      if ((await fetch(`${server}/status`)).ok) break;
    } catch (e) {
      if (Date.now() > deadline || service.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${e.message}`);
    }
  }
  let driver;
  try {
    driver = await new Builder().usingServer(server).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: minibrowser, args: ['--automation'] },
    }).build();
  } catch (e) {
    service.kill();
    throw e;
  }

  let saves = 0;
  async function open(url, { width = 554, height = 486 } = {}) {
    await driver.actions().clear();
    // The MiniBrowser's bar takes part of the window, and the viewport
    // follows a new size of the window a little later: the window grows by
    // what the viewport lacks until the viewport is as asked, before the
    // page loads into it.
    const viewport = () => driver.executeScript('return [innerWidth, innerHeight]');
    // The window is sized again every tenth look, in case the viewport
    // had not yet followed the last size when it was measured.
    for (let looks = 0, deadline = Date.now() + 20000; ; ++looks) {
      const [w, h] = await viewport();
      if (w === width && h === height) break;
      if (Date.now() > deadline) throw new Error(`a viewport of ${w}x${h} for ${width}x${height} after 20 s`);
      if (looks % 10 === 0) {
        const rect = await driver.manage().window().getRect();
        await driver.manage().window().setRect({ width: rect.width + width - w, height: rect.height + height - h });
      }
      await new Promise((r) => setTimeout(r, 20));
    }
    await driver.get(url);
    const [w, h] = await viewport();
    if (w !== width || h !== height) throw new Error(`a viewport of ${w}x${h} for ${width}x${height} after loading`);
    const evaluate = (fn, ...args) => driver.executeScript(fn, ...args);
    const at = (x, y) => ({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT, duration: 0 });
    async function press(key, modifiers = []) {
      let actions = driver.actions();
      for (const m of modifiers) actions = actions.keyDown(keyOf(m));
      actions = actions.keyDown(keyOf(key)).keyUp(keyOf(key));
      for (const m of [...modifiers].reverse()) actions = actions.keyUp(keyOf(m));
      await actions.perform();
    }
    return {
      evaluate,
      mouse: {
        move: (x, y) => driver.actions().move(at(x, y)).perform(),
        down: () => driver.actions().press().perform(),
        up: () => driver.actions().release().perform(),
        dblclick: (x, y) => driver.actions().move(at(x, y)).doubleClick().perform(),
      },
      press,
      async save() {
        await evaluate(() => {
          window.savedRecordings = [];
          const click = HTMLAnchorElement.prototype.click;
          HTMLAnchorElement.prototype.click = function () {
            if (!this.download) return click.call(this);
            const name = this.download;
            fetch(this.href).then((r) => r.text()).then((text) => window.savedRecordings.push({ name, text }));
          };
        });
        await press('s', ['Control']);
        for (const deadline = Date.now() + 20000; Date.now() < deadline; await new Promise((r) => setTimeout(r, 50))) {
          const [saved] = await evaluate(() => window.savedRecordings);
          if (!saved) continue;
          const file = join(work, `webkit-${++saves}-${saved.name}`);
          writeFileSync(file, saved.text);
          return { ...saved, file };
        }
        throw new Error('Ctrl+S: the page clicked no download link within 20 s');
      },
      async choose(file) {
        await evaluate(() => {
          const click = HTMLInputElement.prototype.click;
          HTMLInputElement.prototype.click = function () {
            if (this.type !== 'file' || this.isConnected) return click.call(this);
            this.dataset.chosen = '';
            document.body.append(this);
          };
        });
        await press('o', ['Control']);
        const chooser = await driver.findElement(By.css('input[type=file][data-chosen]'));
        await chooser.sendKeys(file);
        await evaluate(() => document.querySelector('input[type=file][data-chosen]').remove());
      },
      close: async () => {},  // the next tab loads over it
    };
  }

  async function close() {
    try {
      await driver.quit();
    } finally {
      service.kill();
      await exited;
    }
  }
  return { open, close };
}

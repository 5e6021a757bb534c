// Debian's Firefox ESR, headless, driven by puppeteer-core over WebDriver
// BiDi. Every tab opens in a browser context of its own; Ctrl+S downloads
// into a folder of the run's, with no question asked, and the saved file
// is read from there.

import { mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export async function launch({ work }) {
  const downloads = join(work, 'firefox-downloads');
  mkdirSync(downloads, { recursive: true });
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.alwaysOpenPanel': false,
      'browser.download.start_downloads_in_tmp_dir': false,
    },
  });

  async function open(url, { width = 554, height = 486 } = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width, height });
    await page.goto(url);
    const held = async (modifiers, action) => {
      for (const m of modifiers) await page.keyboard.down(m);
      try {
        await action();
      } finally {
        for (const m of [...modifiers].reverse()) await page.keyboard.up(m);
      }
    };
    const press = (key, modifiers = []) => held(modifiers, () => page.keyboard.press(key));
    return {
      evaluate: (fn, ...args) => page.evaluate(fn, ...args),
      mouse: {
        move: (x, y) => page.mouse.move(x, y),
        down: () => page.mouse.down(),
        up: () => page.mouse.up(),
        dblclick: (x, y) => page.mouse.click(x, y, { count: 2 }),
      },
      press,
      // Ctrl+S, and the file it downloads: the one new name in the folder,
      // once Firefox has moved it there whole.
      async save() {
        const before = new Set(readdirSync(downloads));
        await press('s', ['Control']);
        for (const deadline = Date.now() + 20000; Date.now() < deadline; await new Promise((r) => setTimeout(r, 50))) {
          const added = readdirSync(downloads).filter((n) => !before.has(n) && !n.endsWith('.part'));
          if (added.length !== 1) continue;
          const file = join(downloads, added[0]);
          if (readdirSync(downloads).some((n) => n.startsWith(added[0]) && n.endsWith('.part'))) continue;
          const size = statSync(file).size;
          await new Promise((r) => setTimeout(r, 50));
          if (size === 0 || statSync(file).size !== size) continue;
          return { name: added[0], file, text: readFileSync(file, 'utf8') };
        }
        throw new Error('Ctrl+S: no download within 20 s');
      },
      // Ctrl+O, and the file set on the chooser it opens.
      async choose(file) {
        const choosing = page.waitForFileChooser({ timeout: 20000 });
        await press('o', ['Control']);
        const chooser = await choosing;
        await chooser.accept([file]);
      },
      close: () => context.close(),
    };
  }

  return { open, close: () => browser.close() };
}

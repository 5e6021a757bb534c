// Debian's Chromium, headless, driven by playwright-core. Every tab opens
// in a browser context of its own; Ctrl+S's download and Ctrl+O's file
// chooser are Playwright's events.

import { readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

export async function launch() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });

  async function open(url, { width = 554, height = 486 } = {}) {
    const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true });
    const page = await context.newPage();
    await page.goto(url);
    const press = (key, modifiers = []) => page.keyboard.press([...modifiers, key].join('+'));
    return {
      // Playwright hands a function one argument; the other engines' any.
      evaluate: (fn, ...args) => page.evaluate(([f, a]) => (0, eval)(`(${f})`)(...a), [fn.toString(), args]),
      mouse: {
        move: (x, y) => page.mouse.move(x, y),
        down: () => page.mouse.down(),
        up: () => page.mouse.up(),
        dblclick: (x, y) => page.mouse.dblclick(x, y),
      },
      press,
      async save() {
        const [download] = await Promise.all([page.waitForEvent('download', { timeout: 20000 }), press('s', ['Control'])]);
        const file = await download.path();
        return { name: download.suggestedFilename(), file, text: readFileSync(file, 'utf8') };
      },
      async choose(file) {
        const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 20000 }), press('o', ['Control'])]);
        await chooser.setFiles(file);
      },
      close: () => context.close(),
    };
  }

  return { open, close: () => browser.close() };
}

// The page from disk in headless Chromium at 554 x 486, two seconds after
// it starts, into docs/screenshot-web.png.
//
//   node scripts/screenshot-web.mjs BUILD/web/kullerfeld.html docs/screenshot-web.png
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';

const [html, out] = process.argv.slice(2);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const page = await browser.newPage({ viewport: { width: 554, height: 486 } });
await page.clock.install({ time: 0 });
await page.clock.pauseAt(1000);
await page.goto(pathToFileURL(resolve(html)).href);
await page.waitForFunction(() => window.kullerfeld !== undefined);
await page.clock.runFor(2000);
await page.screenshot({ path: out });
await browser.close();
console.log(out);

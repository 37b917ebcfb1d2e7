// What a phone downloads for the web build (gzip sizes of wasm, js and data) and the time from
// navigation to the first drawn frame of the menu in headless Chromium. Printed, never asserted.
// `node bench/web/load.mjs BUILD_DIR` (scripts/bench --web).
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { serve } from '../../tests/web/serve.mjs';

const dir = resolve(process.argv[2] || 'build/web');
let total = 0;
for (const f of ['gleaner.wasm', 'gleaner.js', 'gleaner.data', 'index.html']) {
  const raw = readFileSync(join(dir, f));
  const gz = gzipSync(raw, { level: 9 }).length;
  total += gz;
  console.log(`${f.padEnd(14)} ${(raw.length / 1024).toFixed(0).padStart(7)} KB, gzip ${(gz / 1024).toFixed(0).padStart(6)} KB`);
}
console.log(`download total (gzip): ${(total / 1024 / 1024).toFixed(2)} MB`);

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const server = await serve(dir);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                           hasTouch: true, isMobile: true });
for (let run = 1; run <= 3; ++run) {
  const page = await context.newPage();
  // The first animation frame after the menu scene is built is the one that draws it.
  await page.addInitScript(() => {
    const log = console.log.bind(console);
    console.log = (t, ...rest) => {
      if (t === 'scene Menu') requestAnimationFrame(() => requestAnimationFrame(() => { window.menuDrawn = performance.now(); }));
      log(t, ...rest);
    };
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.menuDrawn, null, { timeout: 60000 });
  const ms = await page.evaluate(() => window.menuDrawn);
  console.log(`run ${run}: navigation to the first drawn frame of Menu: ${(ms / 1000).toFixed(2)} s`);
  await page.close();
}
await browser.close();
server.close();

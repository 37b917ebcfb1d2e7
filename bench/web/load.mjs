// What a phone downloads for the web build (gzip sizes of wasm, js and data), the time from
// navigation to the first drawn frame of the menu in headless Chromium with the stages on the
// way, and frames per second with the p99 frame time on the menu and during 10 s of play of hard
// levels 1 and 120, on a 390 x 844 screen at device scale 3 (software GL: a proxy for a phone's
// fill and vertex cost).
// Printed, never asserted.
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
  // The stages, from the page's marks (src/app/web/WebMain.cpp) and the files' timings.
  const stages = await page.evaluate(() => {
    const at = name => performance.getEntriesByName(name)[0];
    const wasm = performance.getEntriesByType('resource').find(e => e.name.endsWith('/gleaner.wasm'));
    return [['wasm in', wasm && wasm.responseEnd], ['main', at('gleaner main')?.startTime],
            ['booted', at('gleaner booted')?.startTime], ['first frame', at('gleaner first frame')?.startTime],
            ['menu built', at('gleaner scene Menu')?.startTime]]
      .map(([n, t]) => `${n} ${t === undefined ? '-' : (t / 1000).toFixed(3)}`).join(', ') +
      `, level pack unpacked in ${((at('gleaner levels unpacked')?.startTime ?? NaN) -
                                   (at('gleaner levels unpacking')?.startTime ?? NaN)).toFixed(1)} ms`;
  });
  console.log(`run ${run}: navigation to the first drawn frame of Menu: ${(ms / 1000).toFixed(2)} s (${stages})`);
  await page.close();
}
// Frames per second and the slowest frames over `seconds`, from the animation frame callbacks.
async function frameRate(page, seconds) {
  const gaps = await page.evaluate(s => new Promise(done => {
    const times = [];
    const tick = t => {
      times.push(t);
      if (t - times[0] < s * 1000) requestAnimationFrame(tick);
      else done(times.slice(1).map((x, i) => x - times[i]));
    };
    requestAnimationFrame(tick);
  }), seconds);
  const sorted = [...gaps].sort((a, b) => a - b);
  const total = gaps.reduce((a, b) => a + b, 0);
  return `${(1000 * gaps.length / total).toFixed(1)} frames/s, p99 frame ${sorted[Math.floor(0.99 * (sorted.length - 1))].toFixed(1)} ms`;
}

const sleep = ms => new Promise(r => setTimeout(r, ms));
const tapOn = async (page, path) => {
  const r = await page.evaluate(p => Module.ccall('gleaner_rect', 'string', ['string'], [p]), path);
  if (!r) return false;
  const [x, y, w, h] = r.split(' ').map(Number);
  await page.touchscreen.tap(x + w / 2, y + h / 2);
  return true;
};
// An interstitial may cover the grid after Play: a touch on its close button closes it.
const closeInterstitial = async page => {
  for (let i = 0; i < 30; ++i, await sleep(100)) {
    const [, , , fullscreen, , x, y, w, h] =
      (await page.evaluate(() => Module.ccall('gleaner_ads', 'string', [], []))).split(' ').map((v, k) => k >= 5 ? Number(v) : v);
    if (fullscreen !== 'off') { await page.touchscreen.tap(x + w / 2, y + h / 2); return; }
  }
};
// Hard levels up to 120 open: the record the game keeps of the last level won.
await context.addInitScript(() => localStorage.setItem('gleaner.prefs', 'RunMaxLevel2 119\n'));
for (const level of [0, 1, 120]) {
  const page = await context.newPage();
  const logs = [];
  page.on('console', m => logs.push(m.text()));
  const waitLog = async (line, seconds) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(50)) if (logs.includes(line)) return true;
    return false;
  };
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  if (!await waitLog('scene Menu', 60)) { console.log('the menu did not come'); await page.close(); continue; }
  await sleep(1000);
  if (level === 0) {
    console.log(`menu: ${await frameRate(page, 5)}`);
    await page.close();
    continue;
  }
  for (let i = 0; i < 20 && !logs.includes('scene LevelChallengeD'); ++i) { await tapOn(page, 'MenuGroup/Canvas/PlayHard'); await sleep(500); }
  await closeInterstitial(page);
  const index = level - 1;
  for (let page_ = 0; page_ < Math.floor(index / 20); ++page_) { await sleep(1200); await tapOn(page, 'UiPanel/Canvas/Right'); }
  await sleep(1500);
  for (let i = 0; i < 20 && !logs.includes('scene MainGameD'); ++i) {
    await tapOn(page, `UiPanel/Canvas/LvCell${index % 20}/FrameButton`);
    await sleep(500);
  }
  if (!logs.includes('scene MainGameD')) { console.log(`hard level ${level}: could not be opened`); await page.close(); continue; }
  await sleep(1500);
  await page.touchscreen.tap(195, 600);  // a tap starts the run
  console.log(`hard level ${level}, 10 s of play: ${await frameRate(page, 10)}`);
  await page.close();
}
await browser.close();
server.close();

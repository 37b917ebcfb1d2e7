// The web build played in a real browser as a player does: Debian's Chromium in a phone's
// portrait screen (390 x 844, device scale 3, touch). From the title by taps to a level, a drag
// steers, the level ends, a reload keeps the record, hiding the page sends the game to the
// background and back. The simulated ad network shows its banner under the menu and an
// interstitial after Play, which a touch on its close button closes. `node play.test.mjs BUILD_DIR ARTIFACT_DIR`.
import { existsSync, mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { serve } from './serve.mjs';

const buildDir = resolve(process.argv[2] || 'build/web');
const artifacts = resolve(process.argv[3] || join(buildDir, 'test-artifacts'));
const chromiumPath = '/usr/bin/chromium';
// Exit 77: CTest's "skipped", with the reason.
function skip(why) {
  console.log(`SKIPPED: ${why}; scripts/test builds and runs it when emscripten is installed (scripts/deps --web)`);
  process.exit(77);
}
if (!existsSync(join(buildDir, 'gleaner.js'))) skip(`no web build in ${buildDir}`);
if (!existsSync(chromiumPath)) skip(`no ${chromiumPath}`);
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  skip('playwright-core is not in tests/web/node_modules');
}
mkdirSync(artifacts, { recursive: true });

const logs = [];
const errors = [];
let failed = false;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failed = true;
  return ok;
}

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath, headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic'],
});
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                           hasTouch: true, isMobile: true });
const page = await context.newPage();
page.on('console', m => {
  logs.push(m.text());
  if (m.type() === 'error') errors.push(m.text());
});
page.on('pageerror', e => errors.push(e.message));
const cdp = await context.newCDPSession(page);

const sleep = ms => new Promise(r => setTimeout(r, ms));
// Waits for a console line matching `re` after index `from`; the line or null.
async function waitLog(re, seconds, from = 0) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(50)) {
    const i = logs.findIndex((l, k) => k >= from && re.test(l));
    if (i >= 0) return logs[i];
  }
  return null;
}
const query = (fn, path) => page.evaluate(([f, p]) => Module.ccall(f, 'string', ['string'], [p]), [fn, path]);
async function rectOf(path, seconds = 5) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    const r = await query('gleaner_rect', path);
    if (r) { const [x, y, w, h] = r.split(' ').map(Number); return { x: x + w / 2, y: y + h / 2 }; }
  }
  return null;
}
// Taps the object at `path` until a console line matching `re` appears; true when it did.
async function tapUntil(path, re, seconds) {
  const from = logs.length;
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    // A player closes a full-screen ad first: under it the game takes no tap.
    const ads = await adsOnScreen();
    if (ads.fullscreen !== 'off' && ads.fullscreen !== undefined) await page.touchscreen.tap(ads.close.x, ads.close.y);
    const at = await rectOf(path, 2);
    if (at) await page.touchscreen.tap(at.x, at.y);
    if (await waitLog(re, 1, from)) return true;
  }
  return false;
}
const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
  { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }] });
const playerX = async () => Number((await query('gleaner_position', 'MastForward/MastPlayerObj')).split(' ')[0]);
async function setHidden(hidden) {
  await page.evaluate(h => {
    if (h) {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    } else {
      delete document.visibilityState;
      delete document.hidden;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
// "banner on|off fullscreen FORMAT|off close X Y W H" from the game, as an object.
async function adsOnScreen() {
  const [, banner, , fullscreen, , x, y, w, h] = (await page.evaluate(() => Module.ccall('gleaner_ads', 'string', [], []))).split(' ');
  return { banner, fullscreen, close: { x: Number(x) + Number(w) / 2, y: Number(y) + Number(h) / 2 } };
}
async function waitAds(test, seconds) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    const a = await adsOnScreen();
    if (test(a)) return a;
  }
  return null;
}
async function toGrid(withAds = false) {
  if (!check(await waitLog(/^scene Menu$/, 30), 'the start-up scene leaves for Menu')) return false;
  // Once the banner is up the interstitial has loaded as well: Play then shows it.
  if (withAds) {
    check(await waitAds(a => a.banner === 'on', 5), 'the banner shows under the menu');
    await page.screenshot({ path: join(artifacts, 'menu-banner.png') });
  }
  if (!check(await tapUntil('MenuGroup/Canvas/PlayEasy', /^scene LevelChallengeD$/, 10), 'a tap on Play (easy) opens the grid')) return false;
  if (!withAds) return true;
  const shown = await waitAds(a => a.fullscreen === 'interstitial', 3);
  if (!check(shown, 'an interstitial covers the grid after Play')) return true;
  await page.screenshot({ path: join(artifacts, 'interstitial.png') });
  await page.touchscreen.tap(shown.close.x, shown.close.y);
  check(await waitAds(a => a.fullscreen === 'off', 3), 'a touch on its close button closes it');
  check(await waitLog(/^Interstitial ad closed\.$/, 2), 'the game logs the interstitial closed');
  return true;
}

try {
  await page.goto(url);
  if (await toGrid(true)) {
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    check(size[0] === 1170 && size[1] === 2532, `the drawing buffer is the screen times 3 (${size})`);
    // The browser holds sound until a gesture; the first tap starts it.
    const audio = await page.evaluate(() => (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx.state : 'none');
    check(audio === 'running', `sound runs after the first tap (${audio})`);
    if (check(await tapUntil('UiPanel/Canvas/LvCell0/FrameButton', /^scene MainGameD$/, 10), 'a tap on level 1 opens the play scene')) {
      await sleep(1500);
      await page.touchscreen.tap(195, 600);  // a tap starts the run
      await sleep(1500);
      const x0 = await playerX();
      await touch('touchStart', 195, 600);
      for (let i = 1; i <= 15; ++i) { await touch('touchMove', 195 + 6 * i, 600); await sleep(30); }
      await sleep(300);
      const x1 = await playerX();
      for (let i = 14; i >= 0; --i) { await touch('touchMove', 195 + 6 * i, 600); await sleep(30); }
      await touch('touchEnd');
      check(Number.isFinite(x0) && Number.isFinite(x1) && Math.abs(x1 - x0) > 0.05, `a drag steers (x ${x0} -> ${x1})`);
      await page.screenshot({ path: join(artifacts, 'play.png') });
      const end = await waitLog(/^level (won|lost)$/, 120);
      check(end, `the level ends (${end})`);
      const won = end === 'level won';

      const beforeHide = logs.length;
      await setHidden(true);
      check(await waitLog(/^background$/, 3, beforeHide), 'a hidden page sends the game to the background');
      check(await waitLog(/^App State is Background$/, 3, beforeHide), 'the ads controller hears of it');
      await setHidden(false);
      check(await waitLog(/^foreground$/, 3, beforeHide), 'a visible page brings it back');
      check(await waitLog(/^App open ad opened\.$/, 3, beforeHide), 'the return shows the app-open ad');
      const appOpen = await waitAds(a => a.fullscreen === 'app-open', 3);
      if (appOpen) await page.touchscreen.tap(appOpen.close.x, appOpen.close.y);
      check(await waitAds(a => a.fullscreen === 'off', 3), 'a touch closes the app-open ad');

      const stored = await page.evaluate(() => localStorage.getItem('gleaner.prefs') || '');
      check(!won || /^RunMaxLevel\S* [1-9]/m.test(stored), `the record is in localStorage (${stored.replace(/\n/g, ' ')})`);
      // The data folder is IndexedDB's: a file saved there is read back before the next start.
      await page.evaluate(() => new Promise(done => {
        FS.writeFile('/data/browser-test.txt', 'kept');
        FS.syncfs(false, done);
      }));
      logs.length = 0;
      await page.reload();
      if (await toGrid()) {
        const kept = await page.evaluate(() => {
          try { return FS.readFile('/data/browser-test.txt', { encoding: 'utf8' }); } catch { return ''; }
        });
        check(kept === 'kept', 'the data folder keeps its files over a reload');
        // Level 2 opens only once level 1 is won; a lost level leaves it locked.
        const opened = await tapUntil('UiPanel/Canvas/LvCell1/FrameButton', /^scene MainGameD$|^sel locked!$/, 10);
        const line = logs.find(l => /^scene MainGameD$|^sel locked!$/.test(l)) || '';
        check(opened && line === (won ? 'scene MainGameD' : 'sel locked!'),
              `after a reload level 2 is ${won ? 'open' : 'locked'} (${line})`);
      }
    }
  }
  // The back key on the main menu quits: the game stops and the page offers to start again.
  logs.length = 0;
  await page.reload();
  if (check(await waitLog(/^scene Menu$/, 30), 'the game starts again after a reload')) {
    await sleep(500);
    await page.keyboard.down('Escape');
    await sleep(300);
    await page.keyboard.up('Escape');
    check(await waitLog(/^quit$/, 5), 'Escape on the main menu quits the game');
    const again = page.locator('#again');
    if (check(await again.isVisible(), 'the page offers to start again')) {
      logs.length = 0;
      await again.tap();
      check(await waitLog(/^scene Menu$/, 30), 'starting again reaches the menu');
    }
  }
  // On a wide desktop window the game is a phone-shaped portrait canvas in the middle.
  const wide = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  wide.on('pageerror', e => errors.push(e.message));
  await wide.goto(url);
  await wide.waitForFunction(() => canvas.width > 300, null, { timeout: 30000 });
  const box = await wide.locator('#canvas').boundingBox();
  check(Math.abs(box.height - 800) < 1 && Math.abs(box.width - 450) < 2 && Math.abs(box.x + box.width / 2 - 640) < 2,
        `a wide window shows a centred portrait canvas (${box.width}x${box.height} at ${box.x})`);
  // There a mouse click presses buttons.
  const wideLogs = [];
  wide.on('console', m => wideLogs.push(m.text()));
  let clicked = false;
  for (const end = Date.now() + 20000; !clicked && Date.now() < end; await sleep(300)) {
    const r = await wide.evaluate(() => Module.ccall('gleaner_rect', 'string', ['string'], ['MenuGroup/Canvas/PlayEasy']));
    if (r) {
      const [x, y, w, h] = r.split(' ').map(Number);
      await wide.mouse.click(box.x + x + w / 2, box.y + y + h / 2);
    }
    clicked = wideLogs.includes('scene LevelChallengeD');
  }
  check(clicked, 'a mouse click on Play (easy) opens the grid');
  await wide.close();
  check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.slice(0, 5).join(' | ') : ''}`);
} catch (e) {
  check(false, `the browser test ran: ${e.stack || e}`);
} finally {
  await browser.close();
  server.close();
}
console.log(`screenshot: ${join(artifacts, 'play.png')}`);
process.exit(failed ? 1 : 0);

// The web build played in a real browser as a player does: Debian's Chromium in a phone's
// portrait screen (390 x 844, device scale 3, touch). The first visit installs the offline app
// (manifest, service worker); then, with the network off, from the title by taps to a level, a
// drag steers, the level ends, a reload keeps the record, hiding the page sends the game to the
// background and back. The simulated ad network shows its banner under the menu and an
// interstitial after Play, which a touch on its close button closes. A new build on the server
// replaces the old one without mixing the two. Replays cross over: the touch run recorded in
// the page and two bot runs recorded by the desktop build (DESKTOP_BINARY, same source tree), easy 1-1
// and a late hard level with movers, are each played back by both builds, which must give the
// same outcome line and track.
// `node play.test.mjs BUILD_DIR ARTIFACT_DIR [DESKTOP_BINARY]`.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve } from './serve.mjs';

const buildDir = resolve(process.argv[2] || 'build/web');
const artifacts = resolve(process.argv[3] || join(buildDir, 'test-artifacts'));
const desktop = process.argv[4] ? resolve(process.argv[4]) : '';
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
const browserArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic'];
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: browserArgs });
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                           hasTouch: true, isMobile: true });
// What the page asks of the phone, counted: full screen is refused and vibrations are refused,
// as a phone may refuse them (the page must go on without an error); the screen lock is granted.
await context.addInitScript(() => {
  const asked = window.gleanerAsked = { fullscreen: 0, locks: 0, held: 0, vibrations: [] };
  Element.prototype.requestFullscreen = function () {
    ++asked.fullscreen;
    return Promise.reject(new TypeError('full screen refused by the test'));
  };
  const wakeLock = {
    request(type) {
      ++asked.locks;
      ++asked.held;
      const lock = new EventTarget();
      Object.assign(lock, { type, released: false });
      lock.release = () => {
        if (!lock.released) {
          lock.released = true;
          --asked.held;
          lock.dispatchEvent(new Event('release'));
        }
        return Promise.resolve();
      };
      return Promise.resolve(lock);
    },
  };
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, get: () => wakeLock });
  Object.defineProperty(navigator, 'vibrate', { configurable: true, value: ms => (asked.vibrations.push(ms), false) });
  // The sound contexts the game makes, seen from outside its (minified) glue.
  const made = window.gleanerAudio = [];
  const Audio = window.AudioContext;
  window.AudioContext = class extends Audio { constructor(...a) { super(...a); made.push(this); } };
});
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
// The answer to a GET of `path` with that Accept-Encoding: status, headers and body bytes.
function get(path, acceptEncoding) {
  return new Promise((done, fail) => {
    const req = request(`${url}${path}`, { headers: { 'accept-encoding': acceptEncoding } }, res => {
      const parts = [];
      res.on('data', d => parts.push(d));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', fail);
    req.end();
  });
}
// The server sends the build's .br or .gz copy as the browser asks, and the copy holds the file.
async function checkEncodings() {
  const cases = [['br, gzip, deflate', 'br'], ['gzip, deflate', 'gzip'], ['br;q=0, gzip', 'gzip'], ['identity', undefined]];
  for (const file of ['gleaner.wasm', 'gleaner.data', 'gleaner.js', 'index.html', 'sw.js', 'manifest.webmanifest']) {
    const original = readFileSync(join(buildDir, file));
    for (const [asked, expected] of cases) {
      const r = await get(file, asked);
      const body = r.headers['content-encoding'] === 'br' ? brotliDecompressSync(r.body)
                 : r.headers['content-encoding'] === 'gzip' ? gunzipSync(r.body) : r.body;
      check(r.status === 200 && r.headers['content-encoding'] === expected && original.equals(body) &&
            r.headers['cache-control'] === 'no-cache' && r.headers.vary === 'Accept-Encoding',
            `${file} asked with "${asked}" comes as ${expected || 'itself'} (${r.status} ${r.headers['content-encoding']})`);
    }
  }
  const entry = await page.evaluate(() => performance.getEntriesByType('resource').find(e => e.name.endsWith('/gleaner.wasm')));
  check(entry && entry.encodedBodySize > 0 && entry.encodedBodySize < entry.decodedBodySize / 2,
        `the browser got the code compressed (${entry && entry.encodedBodySize} of ${entry && entry.decodedBodySize} bytes)`);
}
// The manifest's fields, and every icon it lists loads at its stated size.
async function checkManifest() {
  const m = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    const manifest = await (await fetch(href)).json();
    const icons = await Promise.all(manifest.icons.map(async icon => {
      const res = await fetch(new URL(icon.src, href));
      const picture = await createImageBitmap(await res.blob());
      return { ...icon, status: res.status, type: res.headers.get('content-type'), size: `${picture.width}x${picture.height}` };
    }));
    return { manifest, icons };
  });
  const f = m.manifest;
  check(f.name === 'Gleaner' && f.short_name && f.start_url && f.display === 'fullscreen' && f.orientation === 'portrait' &&
        /^#[0-9a-f]{6}$/.test(f.theme_color) && /^#[0-9a-f]{6}$/.test(f.background_color),
        `the manifest names the app, full screen, portrait and its colours (${JSON.stringify({ ...f, icons: undefined })})`);
  for (const icon of m.icons)
    check(icon.status === 200 && icon.type === 'image/png' && icon.size === icon.sizes, `icon ${icon.src} loads at ${icon.sizes} (${icon.size})`);
  const has = (size, purpose) => m.icons.some(i => i.sizes === size && i.purpose === purpose);
  check(has('192x192', 'any') && has('512x512', 'any') && m.icons.some(i => i.purpose === 'maskable'),
        'icons at 192 and 512 px and a maskable one');
  // Chromium installs nothing from a private window, which every new Playwright context is: ask
  // in a browser with a profile of its own.
  const profile = mkdtempSync(join(tmpdir(), 'gleaner-profile-'));
  const own = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath, headless: true, args: browserArgs });
  try {
    const p = own.pages()[0] || await own.newPage();
    await p.goto(url);
    await p.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise(r => setTimeout(r, 100));
    });
    const installable = await (await own.newCDPSession(p)).send('Page.getInstallabilityErrors');
    const found = installable.installabilityErrors.map(e => e.errorId);
    check(found.length === 0, `Chromium finds the page installable (${found.join(', ') || 'no errors'})`);
  } finally {
    await own.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
// Waits until the page's service worker is active and controls it; its cache names.
async function serviceWorkerReady() {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise(r => setTimeout(r, 100));
    return navigator.serviceWorker.controller ? caches.keys() : null;
  });
}
// A copy of the build that the server can switch to: another index.html, another worker.
function nextBuild() {
  const dir = mkdtempSync(join(tmpdir(), 'gleaner-next-build-'));
  const shipped = /\.(html|js|wasm|data|webmanifest|png)(\.br|\.gz)?$/;
  cpSync(buildDir, dir, { recursive: true, preserveTimestamps: true,
                          filter: f => f === buildDir || f.endsWith('/icons') || shipped.test(f) });
  const marker = '<!-- the next build -->';
  writeFileSync(join(dir, 'index.html'), readFileSync(join(dir, 'index.html'), 'utf8').replace('<head>', '<head>' + marker));
  writeFileSync(join(dir, 'sw.js'), readFileSync(join(dir, 'sw.js'), 'utf8').replace(/const BUILD = '([^']*)'/, "const BUILD = '$1next'"));
  for (const f of ['index.html', 'sw.js']) for (const z of ['.br', '.gz']) rmSync(join(dir, f + z), { force: true });
  return { dir, marker };
}
async function checkNextBuild() {
  const next = nextBuild();
  try {
    server.root = next.dir;
    logs.length = 0;
    await page.reload();
    check(await waitLog(/^scene Menu$/, 30), 'with a new build on the server the open game starts again');
    const during = await page.evaluate(async marker => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update().catch(() => {});
      for (let i = 0; i < 300 && !reg.waiting; ++i) await new Promise(r => setTimeout(r, 100));
      const fetched = await (await fetch('index.html')).text();
      return { waiting: !!reg.waiting, caches: await caches.keys(),
               page: document.documentElement.outerHTML.includes(marker), fetched: fetched.includes(marker) };
    }, next.marker);
    check(during.waiting && during.caches.length === 2 && !during.page && !during.fetched,
          `the new build waits in its own cache while the old build's page gets only old files (${JSON.stringify(during)})`);
    await page.close();
    const fresh = await context.newPage();
    fresh.on('pageerror', e => errors.push(e.message));
    let after = null;
    for (let i = 0; i < 10 && !(after && after.page); ++i) {
      await fresh.goto(url);
      after = await fresh.evaluate(async marker => {
        await navigator.serviceWorker.ready;
        return { page: document.documentElement.outerHTML.includes(marker), caches: await caches.keys() };
      }, next.marker);
    }
    check(after.page && after.caches.length === 1 && after.caches[0].endsWith('next'),
          `once the old page is closed the new build takes over and the old cache is gone (${JSON.stringify(after)})`);
  } finally {
    server.root = buildDir;
    rmSync(next.dir, { recursive: true, force: true });
  }
}
// The touch run's recording, as the page's data folder keeps it once the level has ended.
async function webRecording() {
  for (let i = 0; i < 50; ++i, await sleep(100)) {
    const bytes = await page.evaluate(() => {
      try { return Array.from(Module.FS.readFile('/data/replays/last.gnr')); } catch { return null; }
    });
    if (bytes) return Buffer.from(bytes);
  }
  return null;
}
// `gleaner --replay` of the desktop build: its exit code and what it printed.
function desktopPlays(file) {
  const r = spawnSync(desktop, ['--headless', '--replay', file], { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  return { code: r.status, text: (r.stdout || '').trim() };
}
const outcomeOf = text => (text.match(/^autoplay level [^\n]*/m) || [''])[0];
const trackOf = text => (text.match(/^replay: [^\n]*/m) || [''])[0];
// Each build plays each build's run: the same outcome line and an agreeing track, or where
// they part. A build's own run must play back the same in that build.
async function checkReplays(webRun) {
  if (!desktop || !existsSync(desktop)) {
    console.log('replays: no desktop binary given, web and desktop replays not compared');
    return;
  }
  const dir = mkdtempSync(join(tmpdir(), 'gleaner-replays-'));
  const replayContext = await browser.newContext({ viewport: { width: 390, height: 844 } });
  try {
    // Easy 1-1, and a late hard level with swinging saws, balls on paths and many living pieces.
    const runs = [];
    for (const [by, difficulty, level] of [['desktop', '0', '1'], ['desktop hard', '2', '110']]) {
      const data = join(dir, `data-${difficulty}-${level}`);
      const bot = spawnSync(desktop, ['--headless', '--autoplay', '--difficulty', difficulty, '--levels', `${level}-${level}`, '--data-dir', data],
                            { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
      const run = existsSync(join(data, 'replays/last.gnr')) ? readFileSync(join(data, 'replays/last.gnr')) : null;
      if (!check(run, `the desktop build records a bot run (${outcomeOf(bot.stdout || '')})`)) return;
      runs.push([by, run, outcomeOf(bot.stdout)]);
    }
    if (webRun) runs.push(['web', webRun, null]);
    const p = await replayContext.newPage();
    const pageLogs = [];
    p.on('console', m => pageLogs.push(m.text()));
    p.on('pageerror', e => errors.push(e.message));
    await p.goto(`${url}?replay`);
    await p.waitForFunction(() => Module.calledRun && Module.FS, null, { timeout: 30000 });
    const webPlays = async bytes => {
      const [code, ...text] = (await p.evaluate(b => window.gleanerPlayReplay(b), Array.from(bytes))).split('\n');
      return { code: Number(code), text: text.join('\n') };
    };
    for (const [by, bytes, recorded] of runs) {
      const file = join(artifacts, `${by.replace(' ', '-')}-run.gnr`);
      writeFileSync(file, bytes);
      const onDesktop = desktopPlays(file), onWeb = await webPlays(bytes);
      const own = by.startsWith('desktop') ? onDesktop : onWeb, other = by.startsWith('desktop') ? onWeb : onDesktop;
      console.log(`replay of the ${by} run (${bytes.length} bytes): desktop ${onDesktop.code} "${onDesktop.text.replace(/\n/g, ' / ')}", ` +
                  `web ${onWeb.code} "${onWeb.text.replace(/\n/g, ' / ')}"`);
      check(own.code === 0 && (!recorded || outcomeOf(own.text) === recorded),
            `the ${by} build plays its own run back the same (${trackOf(own.text) || own.text})`);
      if (/recorded by build/.test(other.text)) {
        console.log(`replays: the two builds are of different versions, the ${by} run is not compared (${other.text})`);
        continue;
      }
      check(other.code === 0 && outcomeOf(other.text) === outcomeOf(own.text),
            `the other build plays the ${by} run the same (${outcomeOf(other.text)}; ${trackOf(other.text) || other.text})`);
    }
  } finally {
    await replayContext.close();
    rmSync(dir, { recursive: true, force: true });
  }
}
// A player must see what comes: the nearest collectible ahead and the collector, measured from
// the engine's own projection of their meshes, in CSS pixels of this 390 x 844 phone.
async function checkSizesOnScreen() {
  const ask = (f, types, args) => page.evaluate(([f, t, a]) => Module.ccall(f, 'string', t, a), [f, types, args]);
  const nearest = await ask('gleaner_nearest_size', ['string', 'string', 'string'], ['MjMastObj', 'S', 'MastForward/MastPlayerObj']);
  const collector = await ask('gleaner_mesh_size', ['string'], ['MastForward/MastPlayerObj']);
  const [nw, nh, name] = nearest.split(' ');
  const [cw, ch] = collector.split(' ').map(Number);
  check(nearest && Math.max(Number(nw), Number(nh)) >= 24 && Math.min(Number(nw), Number(nh)) >= 12,
        `the nearest collectible ahead is at least 24 CSS px on screen (${name}: ${nw} x ${nh})`);
  check(collector && Math.max(cw, ch) >= 40 && Math.min(cw, ch) >= 20,
        `the collector is at least 40 CSS px on screen (${cw} x ${ch})`);
}
// Every piece taken sparks a burst at the collector and sounds a pick-up note: both seen in the
// engine (live particles of the burst, clips the sound service started).
async function checkTakeFeedback() {
  let notes = 0, burst = 0;
  for (const end = Date.now() + 20000; Date.now() < end && !(notes > 0 && burst > 0); await sleep(40)) {
    const [n, p] = await page.evaluate(() => [Module.ccall('gleaner_sounds', 'number', ['string'], ['Sounds/Pick']),
                                              Module.ccall('gleaner_particles', 'string', ['string'], ['TakeBurst'])]);
    notes = n;
    burst = Math.max(burst, Number(p.split(' ')[3] || 0));
  }
  check(notes > 0, `a piece taken sounds the pick-up note (${notes} started)`);
  check(burst > 0, `a piece taken sparks the burst at the collector (${burst} particles alive)`);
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

let webRun = null;
try {
  // The first visit, online: it installs the offline app.
  await page.goto(url);
  if (check(await waitLog(/^scene Menu$/, 30), 'the first visit reaches the menu')) {
    const cached = await serviceWorkerReady();
    check(cached && cached.length === 1 && /^gleaner-[0-9a-f]{16}$/.test(cached[0]),
          `a service worker controls the page and keeps the build's files (${cached})`);
    await checkManifest();
    await checkEncodings();
  }
  // From here on the network is off: everything below plays from the service worker's cache.
  await context.setOffline(true);
  logs.length = 0;
  await page.reload();
  if (await toGrid(true)) {
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    check(size[0] === 780 && size[1] === 1688, `the drawing buffer is the screen times 2, the most it takes (${size})`);
    // The browser holds sound until a gesture; the first tap starts it.
    const audio = await page.evaluate(() => window.gleanerAudio.map(c => c.state).join() || 'none');
    check(audio === 'running', `sound runs after the first tap (${audio})`);
    // A refusal leaves no error on the page (checked with every other error at the end).
    const asked = await page.evaluate(() => window.gleanerAsked.fullscreen);
    check(asked === 1, `the first tap asks for full screen, the later ones do not (${asked})`);
    if (check(await tapUntil('UiPanel/Canvas/LvCell0/FrameButton', /^scene MainGameD$/, 10), 'a tap on level 1 opens the play scene')) {
      await sleep(1500);
      await page.touchscreen.tap(195, 600);  // a tap starts the run
      await sleep(1500);
      await checkSizesOnScreen();
      const x0 = await playerX();
      await touch('touchStart', 195, 600);
      for (let i = 1; i <= 15; ++i) { await touch('touchMove', 195 + 6 * i, 600); await sleep(30); }
      await sleep(300);
      const x1 = await playerX();
      for (let i = 14; i >= 0; --i) { await touch('touchMove', 195 + 6 * i, 600); await sleep(30); }
      await touch('touchEnd');
      check(Number.isFinite(x0) && Number.isFinite(x1) && Math.abs(x1 - x0) > 0.05, `a drag steers (x ${x0} -> ${x1})`);
      await checkTakeFeedback();
      const during = await page.evaluate(() => ({ ...window.gleanerAsked }));
      check(during.locks === 1 && during.held === 1, `the screen is kept on during the level (${JSON.stringify(during)})`);
      await page.screenshot({ path: join(artifacts, 'play.png') });
      const end = await waitLog(/^level (won|lost)$/, 120);
      check(end, `the level ends (${end})`);
      const won = end === 'level won';
      webRun = await webRecording();
      check(webRun && webRun.length > 0, `the touch run is recorded in the data folder (${webRun && webRun.length} bytes)`);
      await sleep(1500);  // the end dialog opens a moment later
      const after = await page.evaluate(() => ({ ...window.gleanerAsked }));
      check(after.held === 0 && after.vibrations.length === 1,
            `the level's end lets the screen sleep and vibrates once (${JSON.stringify(after)})`);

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
        Module.FS.writeFile('/data/browser-test.txt', 'kept');
        Module.FS.syncfs(false, done);
      }));
      logs.length = 0;
      await page.reload();
      if (await toGrid()) {
        const kept = await page.evaluate(() => {
          try { return Module.FS.readFile('/data/browser-test.txt', { encoding: 'utf8' }); } catch { return ''; }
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
  // The staged mode from the menu, and a pinch with two fingers that brings its camera closer.
  logs.length = 0;
  await page.reload();
  if (check(await waitLog(/^scene Menu$/, 30), 'the game starts again for the staged mode') &&
      check(await tapUntil('MenuGroup/Canvas/PlayStages', /^scene MainGame$/, 10), 'a tap on STAGES opens the staged mode')) {
    await sleep(3500);  // pinches are read once the run has begun
    const camera = async () => {
      const [c, p] = await Promise.all(['CameraRig/Pivot/MainCamera', 'CameraRig/Pivot'].map(o => query('gleaner_position', o)));
      const a = c.split(' ').map(Number), b = p.split(' ').map(Number);
      return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    const far = await camera();
    const fingers = (type, d) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: 195 - d, y: 600, id: 1, radiusX: 1, radiusY: 1, force: 1 },
                                                      { x: 195 + d, y: 600, id: 2, radiusX: 1, radiusY: 1, force: 1 }] });
    await fingers('touchStart', 40);
    for (let i = 1; i <= 12; ++i) { await fingers('touchMove', 40 + 5 * i); await sleep(40); }
    await fingers('touchEnd', 0);
    await sleep(1500);
    const near = await camera();
    check(Number.isFinite(far) && Number.isFinite(near) && far - near > 10,
          `spreading two fingers brings the staged camera closer (${far.toFixed(1)} -> ${near.toFixed(1)})`);
    await page.screenshot({ path: join(artifacts, 'staged.png') });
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
  await context.setOffline(false);
  await checkReplays(webRun);
  await checkNextBuild();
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

// The browser test of the web build: Debian's Chromium, headless, plays the game as a person
// would, with the mouse, and reads the game's state through the test page's hook
// (window.zerindel, on test.html only). It also plays where players really are: on a slow
// network, with a localStorage that throws, inside another site's frame, with a portal SDK that
// arrives late, and on the page a player gets (index.html), which must print nothing.
// Screenshots go to BUILD/screenshots for a person to look at; the timings are printed, never
// asserted. With a second build of the "Web" configuration it plays the self-hosted page too:
// installable, offline after one visit, a new build taken at the next load.
// Usage: node tests/web/play.mjs [BUILD] [WEB_BUILD]   (make test-web)
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdir, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './server.mjs';

const repo = resolve(new URL('../..', import.meta.url).pathname);
const build = resolve(process.argv[2] || 'build-web');
const selfBuild = process.argv[3] ? resolve(process.argv[3]) : null;  // the "Web" configuration's
const shots = join(build, 'screenshots');
const artFolder = fileURLToPath(new URL('../../assets/art/', import.meta.url));
const PORTRAIT = { width: 450, height: 800 };
const LANDSCAPE = { width: 1000, height: 560 };
const STEP_TIMEOUT = 20000;
// The keys of the script mode's dump, in its order; the test hook's dump has them all, then
// its own.
const HEADLESS_DUMP_KEYS = ['frame', 'room', 'level', 'entities', 'sounds', 'log', 'messages', 'clipboard', 'view', 'gui',
                            'language', 'texts', 'sdk', 'dropped', 'options'];

const failures = [];
const notes = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// What the build wrote (scripts/web_site.py): every file the pages load, by its hashed name.
const site = JSON.parse(await readFile(join(build, 'site.json'), 'utf8'));
const releaseProgram = Object.keys(site.files).find((f) => /^zerindel\.[0-9a-f]{10}\.wasm$/.test(f)).replace(/\.wasm$/, '');
// The program's size as a page downloads it.
{
  let raw = 0, packed = 0;
  for (const f of [releaseProgram + '.wasm', releaseProgram + '.js']) {
    raw += site.files[f];
    packed += site.brotli[f];
    console.log(`${f}: ${site.files[f]} bytes, ${site.brotli[f]} brotli`);
  }
  console.log(`program: ${raw} bytes, ${packed} brotli (.wasm + .js)`);
}

// How far the page's drawing of converted art is from librsvg's rendering of the SVG file (a PNG
// in base64), for each case { name, frame, scale, png, ops? }: the pixels that are off. Two
// renderers antialias an edge differently, so a pixel is off only when a channel (premultiplied)
// of one picture lies, by more than `tolerance`, outside what the other holds within one pixel,
// either way round: a wrong colour, a missing shape or a moved path is off, a softer edge is not.
async function artDifferences(page, cases, tolerance) {
  return page.evaluate(async ([cases, tolerance]) => {
    const decode = async (png) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const img = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                          { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const cx = c.getContext('2d');
      cx.drawImage(img, 0, 0);
      return cx.getImageData(0, 0, c.width, c.height);
    };
    const premultiplied = (d) => {
      const out = new Float32Array(d.length);
      for (let k = 0; k < d.length; k += 4) {
        const a = d[k + 3];
        for (let ch = 0; ch < 3; ++ch) out[k + ch] = (d[k + ch] * a) / 255;
        out[k + 3] = a;
      }
      return out;
    };
    const near = (v, other, w, h, x, y, ch) => {
      let lo = Infinity, hi = -Infinity;
      for (let dy = -1; dy <= 1; ++dy)
        for (let dx = -1; dx <= 1; ++dx) {
          const xx = x + dx, yy = y + dy;
          const u = xx < 0 || yy < 0 || xx >= w || yy >= h ? 0 : other[4 * (yy * w + xx) + ch];
          lo = Math.min(lo, u);
          hi = Math.max(hi, u);
        }
      return v >= lo - tolerance && v <= hi + tolerance;
    };
    const results = [];
    for (const c of cases) {
      const canvas = window.zerindel.art.draw(c.name, c.frame, c.scale, c.ops);
      const ref = await decode(c.png);
      if (!canvas || canvas.width !== ref.width || canvas.height !== ref.height) {
        results.push({ pixels: ref.width * ref.height, off: ref.width * ref.height,
                       why: canvas ? `drawn ${canvas.width} x ${canvas.height}, librsvg ${ref.width} x ${ref.height}` : 'no art' });
        continue;
      }
      const w = ref.width, h = ref.height;
      const a = premultiplied(canvas.getContext('2d').getImageData(0, 0, w, h).data), b = premultiplied(ref.data);
      let off = 0;
      for (let y = 0; y < h; ++y)
        for (let x = 0; x < w; ++x) {
          let bad = false;
          for (let ch = 0; ch < 4 && !bad; ++ch) {
            const k = 4 * (y * w + x) + ch;
            bad = !near(a[k], b, w, h, x, y, ch) || !near(b[k], a, w, h, x, y, ch);
          }
          if (bad) ++off;
        }
      results.push({ pixels: w * h, off });
    }
    return results;
  }, [cases, tolerance]);
}
const ART_TOLERANCE = 24;
const ART_SCALES = [0.5, 1.5, 4];
// The same picture: at most a quarter of a percent of the pixels off (a dozen on the smallest).
const sameArt = (r) => r.off <= Math.max(12, 0.0025 * r.pixels);
function librsvgPng(file, scale) {
  return execFileSync('rsvg-convert', ['-z', String(scale), '-f', 'png', file]).toString('base64');
}

const server = await serve(build);
const origin = `http://127.0.0.1:${server.address().port}/`;
const TEST_PAGE = origin + 'test.html';
const RELEASE_PAGE = origin + 'index.html';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
await mkdir(shots, { recursive: true });

// A second site on another port: a page that holds the game in a frame, as a portal does.
const framer = createServer((req, res) => {
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
  res.end(`<!doctype html><html><head><meta charset="utf-8"><title>A portal</title>
<style>html, body { margin: 0; background: #234; } iframe { position: absolute; left: 25px; top: 40px; border: 0; }</style>
</head><body><iframe src="${TEST_PAGE}" width="${PORTRAIT.width}" height="${PORTRAIT.height}"></iframe></body></html>`);
});
await new Promise((done) => framer.listen(0, '127.0.0.1', done));
const framerPage = `http://127.0.0.1:${framer.address().port}/`;

// Every console message and page error of a page and its frames; `errors` keeps the errors.
function watch(page) {
  const seen = { all: [], errors: [] };
  page.on('console', (m) => {
    seen.all.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') seen.errors.push(m.text());
  });
  page.on('pageerror', (e) => {
    seen.all.push(`pageerror: ${e.message}`);
    seen.errors.push(e.message);
  });
  return seen;
}
const consoleErrors = [];  // of every page the test opens, checked at the end

// One game in a page, or in a frame of it (`frame`), driven with the top page's mouse; `offset`
// is where the frame's viewport lies in the page.
function session(page, frame = page, offset = [0, 0]) {
  const s = { page, frame };
  s.dump = () => frame.evaluate(() => window.zerindel.dump());
  s.frames = () => frame.evaluate(() => window.zerindel.status.frames);
  s.waitFrames = async (n) => {
    const start = await s.frames();
    await frame.waitForFunction((f) => window.zerindel.status.frames >= f, start + n, { timeout: STEP_TIMEOUT });
  };
  s.waitFor = async (what, fn, arg, timeout = STEP_TIMEOUT) => {  // false (and a failed check) when it never holds
    try {
      await frame.waitForFunction(fn, arg, { timeout, polling: 50 });
      return true;
    } catch (e) {
      return check(false, what + ' (timed out)' + (consoleErrors.length ? '; console: ' + consoleErrors.join(' | ') : ''));
    }
  };
  s.waitRoom = (room, timeout) => s.waitFor('room ' + room, (r) => window.zerindel && window.zerindel.status.room === r, room, timeout);
  s.toPage = async (x, y) => {
    const [px, py] = await frame.evaluate(([x, y]) => window.zerindel.toPage(window.zerindel.dump(), x, y), [x, y]);
    return [px + offset[0], py + offset[1]];
  };
  s.clicks = [];  // every click's page point, in order
  s.clickWorld = async (x, y) => {
    const [px, py] = await s.toPage(x, y);
    s.clicks.push([px, py]);
    await page.mouse.move(px, py);
    await s.waitFrames(2);
    await page.mouse.down();
    await s.waitFrames(3);
    await page.mouse.up();
    await s.waitFrames(3);
  };
  // Presses on the first world point and drags through the others, a frame at every small step,
  // so the game sees the pointer pass over each node.
  s.dragWorld = async (points, midway) => {
    let [px, py] = await s.toPage(points[0][0], points[0][1]);
    await page.mouse.move(px, py);
    await s.waitFrames(2);
    await page.mouse.down();
    await s.waitFrames(25);  // a press held on a node makes the path pointer
    for (let i = 1; i < points.length; ++i) {
      const [qx, qy] = await s.toPage(points[i][0], points[i][1]);
      for (let k = 1; k <= 6; ++k) {
        await page.mouse.move(px + ((qx - px) * k) / 6, py + ((qy - py) * k) / 6);
        await s.waitFrames(1);
      }
      await s.waitFrames(3);
      [px, py] = [qx, qy];
      if (midway && i === Math.floor(points.length / 2)) await midway();
    }
    await page.mouse.up();
    await s.waitFrames(3);
  };
  s.shot = async (name, what) => {
    await page.screenshot({ path: join(shots, name) });
    notes.push(`${name}: ${what}`);
  };
  s.clickEntity = async (kind, pred, what) => {
    const e = one(await s.dump(), kind, pred);
    if (!check(!!e, what)) return false;
    await s.clickWorld(e.x, e.y);
    return true;
  };
  // Presses a popup's button, found by its label among the texts drawn.
  s.pressPopupButton = async (kind, what) => {
    const d = await s.dump();
    const p = one(d, kind);
    const label = p && d.texts.find((t) => t.text === p.text_button);
    if (!check(!!label, what)) return;
    await s.clickWorld(label.x, label.y);
    await s.waitFrames(10);
  };
  // Plays the stored solution of the level on the board: a press held on its first node, then a
  // drag through the others. `midway` runs halfway along the path.
  s.playSolution = async (d, midway, upTo) => {
    const nodes = new Map(kinds(d, 'Game_Node').map((n) => [n.ind, n]));
    const path = (d.solution || []).slice(0, upTo || undefined).map((ind) => nodes.get(ind));
    if (!check(path.length > 1 && path.every(Boolean), 'the level has its stored solution on the board')) return;
    await s.dragWorld(path.map((n) => [n.x, n.y]), midway);
  };
  // The first start's language chooser: a flag, then the close button.
  s.chooseLanguage = async (code) => {
    await s.clickEntity('Translator_flag', (f) => f.ISO_639 === code, `the chooser offers ${code}`);
    await s.pressPopupButton('Translator_Popup', 'the chooser has its close button');
  };
  // From the menu to level 1 on the board, through Play and tile 1.
  s.playLevelOne = async () => {
    await s.clickEntity('Goto_Levels', undefined, 'the menu has its Play button');
    await s.waitRoom('Room_Levels');
    await s.waitFrames(5);
    await s.clickEntity('Levels_Level', (t) => t.level === 1, 'the levels screen shows tile 1');
    await s.waitRoom('Room_Game');
    await s.waitFrames(10);
  };
  s.currentTiles = async () => kinds(await s.dump(), 'Levels_Level').filter((t) => t.current).map((t) => t.level);
  s.log = () => frame.evaluate(() => window.zerindel.log.slice());
  return s;
}
const kinds = (d, kind) => d.entities.filter((e) => e.kind === kind);
const one = (d, kind, pred = () => true) => d.entities.find((e) => e.kind === kind && pred(e));
const canvasVisible = (d) =>
  d.view.x <= 0 && d.view.y <= 0 && d.view.x + d.view.w >= 1080 && d.view.y + d.view.h >= 1920 &&
  d.port.x >= 0 && d.port.y >= 0 && d.port.x + d.port.w <= d.window.w + 0.5 && d.port.y + d.port.h <= d.window.h + 0.5;
const samePlace = (a, b) => Math.abs(a[0] - b[0]) < 0.5 && Math.abs(a[1] - b[1]) < 0.5;

// A file name the build gave a hash of its content: NAME.0123456789.EXT.
const HASHED = /^[A-Za-z0-9_-]+\.[0-9a-f]{10}\.[a-z0-9]+$/;
const fileOf = (url) => new URL(url).pathname.replace(/^\//, '') || 'index.html';
// Every request a server answers, as its file name; `take` empties the list.
function hits(server) {
  const list = [];
  server.on('request', (req) => list.push(fileOf('http://x' + req.url)));
  return { take: () => list.splice(0) };
}
const firstFrameMark = (page) => page.evaluate(() => performance.getEntriesByName('zerindel-first-frame').map((m) => m.startTime));
async function waitFirstFrame(page) {
  await page.waitForFunction(() => performance.getEntriesByName('zerindel-first-frame').length > 0, null, { timeout: STEP_TIMEOUT });
}
// The files of the asset bundle, by path.
function unpack(bytes) {
  if (bytes.toString('latin1', 0, 4) !== 'ZPK1') throw new Error('not a bundle');
  const length = bytes.readUInt32LE(4);
  const index = JSON.parse(bytes.toString('utf8', 8, 8 + length));
  return new Map(index.files.map((f) => [f.path, bytes.subarray(8 + length + f.offset, 8 + length + f.offset + f.size)]));
}
const bundleNameOf = (s) => Object.keys(s.files).find((f) => /^assets\.[0-9a-f]{10}\.pack$/.test(f));
const bundleName = bundleNameOf(site);

try {
  // --- a slow network: the loading screen from the first paint --------------------------------
  {
    const context = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    const slow = await context.newPage();
    const seen = watch(slow);
    const cdp = await context.newCDPSession(slow);
    await cdp.send('Network.enable');
    // 4 Mbit/s down, 80 ms there and back.
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 80, downloadThroughput: 500000, uploadThroughput: 500000 });
    const s = session(slow);
    await slow.goto(TEST_PAGE, { waitUntil: 'commit' });
    await slow.waitForFunction(() => performance.getEntriesByType('paint').some((p) => p.name === 'first-paint'), null, { timeout: STEP_TIMEOUT });
    const early = await slow.evaluate(() => ({
      firstPaint: performance.getEntriesByType('paint').find((p) => p.name === 'first-paint').startTime,
      firstDrawn: window.zerindel.status.loadingFirstMs,
      arrived: window.zerindel.status.programArrived,
      state: document.getElementById('game').dataset.state,
    }));
    check(early.firstDrawn !== undefined && early.firstDrawn <= early.firstPaint,
          `the loading screen is drawn before the first paint (drawn at ${early.firstDrawn && early.firstDrawn.toFixed(0)} ms, first paint at ${early.firstPaint.toFixed(0)} ms)`);
    check(early.state === 'loading' && !early.arrived, 'the first paint comes before the program has arrived');
    await slow.waitForFunction(() => window.zerindel.status.progress > 0.2, null, { timeout: STEP_TIMEOUT });
    const midway = await slow.evaluate(() => {
      const c = document.getElementById('game');
      const pixel = Array.from(c.getContext('2d').getImageData(4, 4, 1, 1).data.slice(0, 3));
      return { progress: window.zerindel.status.progress, arrived: window.zerindel.status.programArrived, pixel, frames: window.zerindel.status.loadingFrames };
    });
    await s.shot('loading.png', "the portal build's loading screen on a 4 Mbit/s network, before the program has arrived");
    check(!midway.arrived && midway.progress < 1, `the bar moves while the program is still on its way (${(midway.progress * 100).toFixed(0)} %)`);
    check(midway.pixel.join() === '121,254,231', "the loading screen has the portal's background (" + midway.pixel.join() + ')');
    check(midway.frames > 5, 'the loading screen is animated');
    await s.waitFor('the program', () => window.zerindel.status.programArrived, undefined, 60000);
    // Once the game is there the portal's look comes from it (loadbar_callback); until then the
    // page draws from its own copy, which must be the same.
    const looks = await slow.evaluate(() => ['image_rect', 'background_color', 'bar_background_color', 'bar_foreground_color',
      'bar_border_color', 'bar_width', 'bar_height', 'bar_border_width', 'bar_offset']
      .map((name) => [name, ...window.zerindel.look(name, 1700, 450, 384)]));
    const differ = looks.filter(([, game, page]) => JSON.stringify(game) !== JSON.stringify(page));
    check(differ.length === 0, "the page's loading look is the game's: " + (differ.map((l) => JSON.stringify(l)).join(' ') || 'all nine properties agree'));
    const config = await slow.evaluate(() => window.zerindel.config());
    check(config === 'Poki', 'the web build is the "Poki" configuration');
    if (await s.waitRoom('Room_Menu', 60000)) check(true, 'the loading screen gives way to the game');
    const bytes = await slow.evaluate(() => window.zerindel.status.bytes);
    check(bytes && bytes.counted === bytes.listed && bytes.listed > 1e6,
          `the bar counts the program and every asset (${bytes && bytes.counted} of ${bytes && bytes.listed} bytes)`);
    consoleErrors.push(...seen.errors);
    await context.close();
  }

  // --- a first load: few requests, hashed names, compressed and cached responses -------------
  {
    const served = hits(server);
    const context = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    const fp = await context.newPage();
    const seen = watch(fp);
    const responses = new Map();
    fp.on('response', (r) => responses.set(fileOf(r.url()), r));
    await fp.goto(RELEASE_PAGE);
    await waitFirstFrame(fp);
    await fp.waitForTimeout(1500);  // anything the page asks for later counts too
    const asked = served.take();
    check(asked.length <= 6, `a first load makes ${asked.length} requests (at most 6): ${asked.join(' ')}`);
    const unhashed = asked.filter((f) => f !== 'index.html' && !HASHED.test(f));
    check(unhashed.length === 0, 'every file the page loads but the page carries a content hash' + (unhashed.length ? ': ' + unhashed.join(' ') : ''));
    check(asked.filter((f) => f.endsWith('.wav')).length === 0, 'a browser that plays Opus fetches no WAV file');
    const header = (f, name) => (responses.get(f) ? responses.get(f).headers()[name] || '' : '');
    const wasm = asked.find((f) => f.endsWith('.wasm')), js = asked.find((f) => /^zerindel\./.test(f) && f.endsWith('.js'));
    check(header(wasm, 'content-type') === 'application/wasm' && header(wasm, 'content-encoding') === 'br' &&
          /immutable/.test(header(wasm, 'cache-control')),
          `the program's wasm comes compressed, typed and cached for good (${header(wasm, 'content-type')}, ${header(wasm, 'content-encoding')}, ${header(wasm, 'cache-control')})`);
    check(/^text\/javascript/.test(header(js, 'content-type')) && header(js, 'content-encoding') === 'br', "the program's script comes compressed");
    check(header('index.html', 'cache-control') === 'no-cache' && /^text\/html/.test(header('index.html', 'content-type')),
          'the page itself is asked again at every load (no-cache)');
    check(header(bundleName, 'content-encoding') === (site.brotli[bundleName] ? 'br' : ''),
          `the bundle comes compressed only where that gains something (${site.brotli[bundleName] ? 'compressed' : 'as it is: the font and the sounds are compressed already'})`);
    const marks = await firstFrameMark(fp);
    check(marks.length === 1 && marks[0] > 0, `the page marks the first drawn frame once (zerindel-first-frame at ${marks.map((m) => m.toFixed(0)).join(', ')} ms)`);
    check(await fp.evaluate(() => !document.querySelector('link[rel="manifest"]')), 'the portal build carries no web manifest');
    check((await fp.evaluate(() => navigator.serviceWorker.getRegistrations().then((r) => r.length))) === 0 &&
          !Object.keys(site.files).some((f) => /sw|manifest/.test(f)), 'the portal build registers no service worker and has none');
    // A later load asks the network for the page alone (an unchanged page answers 304).
    await fp.reload();
    await waitFirstFrame(fp);
    await fp.waitForTimeout(500);
    const again = served.take();
    check(again.length === 1 && again[0] === 'index.html', 'a later load asks the server for the page alone: ' + again.join(' '));
    consoleErrors.push(...seen.errors);
    await context.close();
  }

  // --- the first drawn frame comes before the menu's, on the test page ------------------------
  {
    const context = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 3 });
    const mp = await context.newPage();
    const seen = watch(mp);
    const m = session(mp);
    await mp.goto(TEST_PAGE);
    await m.waitRoom('Room_Menu');
    const [mark] = await firstFrameMark(mp);
    const menu = await mp.evaluate(() => window.zerindel.status.firstMenuMs);
    check(mark > 0 && mark <= menu, `the first-frame mark (${mark.toFixed(0)} ms) is at or before the first menu frame (${menu.toFixed(0)} ms)`);
    const d = await m.dump();
    check(d.window.w === 2 * PORTRAIT.width && d.window.h === 2 * PORTRAIT.height,
          `on a screen of three pixels per point the canvas has two (${d.window.w} x ${d.window.h})`);
    await m.shot('menu-three-pixels-per-point.png', 'the menu on a screen of three pixels per point, drawn at two');
    consoleErrors.push(...seen.errors);
    await context.close();
  }

  // --- a browser that plays no Opus gets the WAV files ----------------------------------------
  {
    const served = hits(server);
    const context = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    await context.addInitScript(() => {
      const can = HTMLMediaElement.prototype.canPlayType;
      HTMLMediaElement.prototype.canPlayType = function (type) { return /opus/.test(type) ? '' : can.call(this, type); };
    });
    const wp = await context.newPage();
    const seen = watch(wp);
    const w = session(wp);
    await wp.goto(TEST_PAGE);
    await w.waitRoom('Room_Menu');
    const wavs = served.take().filter((f) => f.endsWith('.wav'));
    check(wavs.length === 5 && wavs.every((f) => HASHED.test(f)), 'without Opus the page fetches the five WAV files: ' + wavs.join(' '));
    check(await wp.evaluate(() => window.zerindel.module().za.buffers.filter(Boolean).length === 5), 'and the five sounds are decoded');
    consoleErrors.push(...seen.errors);
    await context.close();
  }

  // --- the cut font draws every text as the whole font does ------------------------------------
  {
    // A browser without a single font of the system's: a character the cut font lacks has
    // nowhere to come from and draws otherwise than with the whole font.
    const bare = await mkdtemp(join(tmpdir(), 'zerindel-fonts-'));
    await writeFile(join(bare, 'fonts.conf'), `<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>${join(bare, 'none')}</dir><cachedir>${join(bare, 'cache')}</cachedir></fontconfig>\n`);
    const fontless = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'],
                                             env: { ...process.env, FONTCONFIG_FILE: join(bare, 'fonts.conf') } });
    try {
      const cut = unpack(await readFile(join(build, bundleName))).get('fonts/DejaVuSans.woff2');
      const whole = await readFile('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf');
      const texts = [];
      const textDir = join(repo, 'assets', 'text');
      for (const f of (await readdir(textDir)).filter((f) => f.endsWith('.json')).sort())
        for (const [key, text] of Object.entries(JSON.parse(await readFile(join(textDir, f), 'utf8')))) texts.push([f.slice(0, -5) + '.' + key, text]);
      // Digits and the tools' ASCII, and a character that is in no text (the check must see it).
      texts.push(['digits', '0123456789 Level 141'], ['ascii', ' !"#$%&\'()*+,-./:;<=>?@[\\]^_`{|}~ AD'], ['absent', 'Ω \u4e2d']);
      const fp = await fontless.newPage();
      const result = await fp.evaluate(async ([cutB64, wholeB64, texts]) => {
        const bytes = (b) => Uint8Array.from(atob(b), (c) => c.charCodeAt(0));
        document.fonts.add(await new FontFace('Cut', bytes(cutB64)).load());
        document.fonts.add(await new FontFace('Whole', bytes(wholeB64)).load());
        const draw = (family, text) => {
          const c = document.createElement('canvas');
          c.width = 1600;
          c.height = 80;
          const ctx = c.getContext('2d');
          ctx.font = '40px ' + family;
          ctx.direction = /[\u0600-\u06FF]/.test(text) ? 'rtl' : 'ltr';
          ctx.textAlign = ctx.direction === 'rtl' ? 'right' : 'left';
          ctx.fillText(text, ctx.direction === 'rtl' ? 1590 : 10, 55);
          return [ctx.getImageData(0, 0, c.width, c.height).data, ctx.measureText(text).width];
        };
        const differ = [];
        for (const [name, text] of texts) {
          const [a, wa] = draw('Cut', text), [b, wb] = draw('Whole', text);
          let n = 0;
          for (let i = 3; i < a.length; i += 4) if (a[i] !== b[i]) n++;
          if (n || wa !== wb) differ.push(name);
        }
        // Arabic joins: a word is narrower joined than its letters kept apart.
        const joined = draw('Cut', 'العب')[1], apart = draw('Cut', 'ا\u200cل\u200cع\u200cب')[1];
        return { differ, joined, apart };
      }, [cut.toString('base64'), whole.toString('base64'), texts]);
      const wrong = result.differ.filter((n) => n !== 'absent');
      check(wrong.length === 0, `every text of the 16 tables, the digits and the ASCII draw with the cut font as with the whole one (${texts.length - 1} texts)` +
            (wrong.length ? ': not ' + wrong.join(', ') : ''));
      check(result.differ.includes('absent'), 'a character in no text is not in the cut font (so the comparison can fail)');
      check(result.joined < result.apart - 5, `Arabic letters join with the cut font (a word ${result.joined.toFixed(0)} wide, its letters apart ${result.apart.toFixed(0)})`);
      console.log(`the cut font: ${cut.length} bytes (the whole: ${whole.length})`);
    } finally {
      await fontless.close();
      await rm(bare, { recursive: true, force: true });
    }
  }

  // --- the page loads and the menu runs -------------------------------------------------------
  const context = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const seen = watch(page);
  const g = session(page);
  const stored = (name) => page.evaluate((k) => window.localStorage.getItem(k), 'zerindel/' + name);
  await page.goto(TEST_PAGE);
  if (!(await g.waitRoom('Room_Menu'))) throw new Error('the game never showed its menu');
  await g.waitFrames(30);
  // The first start asks for the language; English it is, which starts the menu again.
  if (one(await g.dump(), 'Translator_Popup')) {
    await g.shot('language-first-start.png', 'the language chooser the first start opens over the menu');
    await g.chooseLanguage('en');
  }
  const firstMenuMs = await page.evaluate(() => window.zerindel.status.firstMenuMs);
  console.log(`time from navigation to the first menu frame: ${firstMenuMs.toFixed(0)} ms`);
  let d = await g.dump();
  check(d.room === 'Room_Menu', 'the game starts and opens the menu');
  check(d.window.w === PORTRAIT.width && d.window.h === PORTRAIT.height, 'the host window is the page size');
  check(canvasVisible(d), 'the whole canvas is visible in portrait');
  const pageView = await page.evaluate(() => window.zerindel.status.view);
  check(pageView && pageView.w === d.view.w && pageView.h === d.view.h, 'the page knows the view size the game shows');
  check(await page.evaluate(() => [...document.fonts].some((f) => f.family === 'ZerindelDejaVu' && f.status === 'loaded')), 'DejaVu Sans is loaded before the first frame');
  check(await page.evaluate(() => window.zerindel.module().za.buffers.filter(Boolean).length === 5), 'the five sounds are decoded');
  const demoAt = one(d, 'Menu_Pointer');
  await g.waitFrames(90);
  const demoLater = one(await g.dump(), 'Menu_Pointer');
  check(!!demoAt && !!demoLater && (demoLater.moves_ind !== demoAt.moves_ind || demoLater.x !== demoAt.x || demoLater.y !== demoAt.y),
        "the menu's demonstration runs");
  await g.shot('menu.png', "the menu in a portrait page, its demonstration drawing a path");

  // --- the converted art draws as librsvg draws the SVG files, at three scales ---------------
  {
    const sprites = await page.evaluate(() => window.zerindel.art.sprites());
    const files = (await readdir(artFolder)).filter((f) => f.endsWith('.svg')).sort();
    const drawn = sprites.flatMap((s) => s.ops.map((ops, f) => (s.frames > 1 ? `${s.name}_${f}` : s.name) + '.svg')).sort();
    check(files.length > 0 && JSON.stringify(files) === JSON.stringify(drawn),
          `the page has the converted art of every SVG file (${drawn.length} of ${files.length})`);
    const far = [];
    let compared = 0;
    for (const s of sprites)
      for (let f = 0; f < s.frames; ++f) {
        const file = join(artFolder, (s.frames > 1 ? `${s.name}_${f}` : s.name) + '.svg');
        const cases = ART_SCALES.map((scale) => ({ name: s.name, frame: f, scale, png: librsvgPng(file, scale) }));
        const results = await artDifferences(page, cases, ART_TOLERANCE);
        results.forEach((r, i) => {
          ++compared;
          if (!sameArt(r)) far.push(`${s.name} frame ${f} at ${ART_SCALES[i]}: ${r.why || r.off + ' of ' + r.pixels + ' pixels off'}`);
        });
      }
    check(compared > 0 && far.length === 0, `every sprite frame draws as librsvg draws its file (${compared} drawings)` +
          (far.length ? ': ' + far.join('; ') : ''));
    // The comparison tells a changed drawing apart: the German flag with its red stripe in
    // another colour or missing, at every scale, or moved by half a unit or one wherever that
    // is a pixel and a half or more (a smaller move passes for antialiasing: every pixel may
    // take a value found within one pixel of it; the desktop's comparison is the exact one).
    const flag = sprites.find((s) => s.name === 'Spr_Flag_de');
    if (check(!!flag, 'the German flag has its art')) {
      const good = flag.ops[0];
      const fill = good.findIndex((v, i) => v === 3 && good[i + 2] === 0 && good[i + 3] === 0 && good[i + 4] === 221 &&
                                            good[i + 5] === 0 && good[i + 7] === 1);
      let path = -1;
      for (let i = 0; i < fill; ++i) if (good[i] === 2 && good[i + 2] === 0) path = i;
      const changes = [];
      if (check(fill > 0 && path >= 0, "the flag's red stripe is found in its stream")) {
        const recolour = good.slice();
        recolour[fill + 5] += 40;
        changes.push(['a wrong colour', recolour]);
        const hidden = good.slice();
        hidden[fill + 7] = 0;
        changes.push(['a missing shape', hidden]);
        for (const shift of [0.5, 1]) {
          const moved = good.slice();
          for (let i = path + 2; i < path + 2 + good[path + 1];) {
            const coords = moved[i] === 2 ? 6 : moved[i] === 3 ? 0 : 2;
            for (let k = 1; k < coords; k += 2) moved[i + 1 + k] += shift;
            i += 1 + coords;
          }
          changes.push([`a path moved ${shift} unit`, moved, shift]);
        }
      }
      const cases = [], what = [], caught = [];
      for (const scale of ART_SCALES) {
        const png = librsvgPng(join(artFolder, 'Spr_Flag_de.svg'), scale);
        cases.push({ name: 'Spr_Flag_de', frame: 0, scale, png, ops: good });
        what.push(`the flag itself at ${scale}`);
        caught.push(false);
        for (const [change, ops, shift] of changes) {
          if (shift !== undefined && shift * scale < 1.5) continue;
          cases.push({ name: 'Spr_Flag_de', frame: 0, scale, png, ops });
          what.push(`${change} at ${scale}`);
          caught.push(true);
        }
      }
      const results = await artDifferences(page, cases, ART_TOLERANCE);
      const wrong = results.map((r, i) => (sameArt(r) !== caught[i] ? null : `${what[i]} (${r.off} of ${r.pixels} off)`))
        .filter(Boolean);
      check(changes.length === 4 && wrong.length === 0,
            'the comparison passes the flag and catches a wrong colour, a missing shape and a moved path' +
            (wrong.length ? ': not so for ' + wrong.join('; ') : ''));
    }
  }

  // --- storage: records are protected maps in localStorage -------------------------------------
  const sessions = await stored('SessionsCount.dat');
  check(sessions !== null && /^ZERINDEL-MAP 1 [0-9a-f]{8} \d+\n\{/.test(sessions), 'the launch count is a protected map in localStorage');

  // --- Play, tile 1, the level solved by dragging along its stored solution --------------------
  await g.clickEntity('Goto_Levels', undefined, 'the menu has its Play button');
  await g.waitRoom('Room_Levels');
  await g.waitFrames(5);
  check(await page.evaluate(() => window.zerindel.module().za.unlocked && window.zerindel.module().za.next > 1),
        'sounds play through Web Audio once the player has pressed');
  await g.clickEntity('Levels_Level', (t) => t.level === 1, 'the levels screen shows tile 1');
  await g.waitRoom('Room_Game');
  await g.waitFrames(10);
  d = await g.dump();
  check(d.level === 1, 'tile 1 opens level 1');
  // The test hook's dump reads as the headless one: its keys in their order, then the page's.
  check(JSON.stringify(Object.keys(d)) === JSON.stringify([...HEADLESS_DUMP_KEYS, 'port', 'window', 'solution']),
        `the dump has the headless dump's keys in their order, then port, window and solution: ${Object.keys(d).join(', ')}`);
  check(d.texts.length > 0 && d.texts.every((t) => t.font === 'Font_30' || t.font === 'Font_50') &&
        d.texts.some((t) => t.font === 'Font_50' && t.text === 'Level 1'),
        `the dump names the fonts as the headless dump does: ${JSON.stringify(d.texts.map((t) => t.font))}`);
  check(Array.isArray(d.sounds) && d.sounds.includes(2),
        `the dump lists the sounds played since the last dump, the tile's click among them: ${JSON.stringify(d.sounds)}`);
  check(!!d.gui && d.gui.w === d.view.w && d.gui.h === d.view.h, 'the dump gives the GUI layer, the size of the view');
  check(Array.isArray(d.messages) && d.messages.length === 0 &&
        JSON.stringify(Object.keys(d.dropped)) === JSON.stringify(['sounds', 'log', 'messages', 'sdk']),
        "the dump lists the messages (none here) and counts what each of its lists dropped");
  await g.playSolution(d, () => g.shot('level-mid-path.png', 'level 1 with its path half drawn by the mouse'));
  check(await g.waitFor('the level-complete popup', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_DONE')),
        'solving the level opens the level-complete popup');
  await g.waitFrames(40);
  await g.shot('level-complete.png', 'the level-complete popup over the solved level 1');

  // --- a reload shows level 2 current (progress in localStorage) -------------------------------
  check(/"level":1}$/.test((await stored('progress.dat')) || ''), 'progress.dat in localStorage records level 1');
  await page.reload();
  await g.waitRoom('Room_Menu');
  await g.waitFrames(10);
  await g.clickEntity('Goto_Levels', undefined, 'the menu has its Play button after a reload');
  await g.waitRoom('Room_Levels');
  await g.waitFrames(10);
  const current = await g.currentTiles();
  check(current.length === 1 && current[0] === 2, 'after a reload level 2 is the current level');
  await g.shot('levels-after-reload.png', 'the levels screen after a reload: level 1 solved, level 2 current');
  {
    // A screen that stands still costs the canvas nothing: the game's frames go on, none is drawn.
    const drawnAt = await page.evaluate(() => window.zerindel.status.drawn);
    await g.waitFrames(30);
    const drawnLater = await page.evaluate(() => window.zerindel.status.drawn);
    check(drawnLater - drawnAt <= 1, `a still levels screen is not drawn again (${drawnLater - drawnAt} of 30 frames drawn)`);
  }

  // --- a phone turned mid-level: portrait, landscape, portrait --------------------------------
  await g.clickEntity('Levels_Level', (t) => t.level === 2, 'the levels screen shows tile 2');
  await g.waitRoom('Room_Game');
  await g.waitFrames(10);
  d = await g.dump();
  await g.playSolution(d, undefined, Math.max(2, Math.floor((d.solution || []).length / 2)));
  const before = await g.dump();
  {
    // Frames drawn in part (the path growing, the puffs fading, the end's ring pulsing) leave
    // the canvas as the same frame drawn whole would: drawing the last frame again whole, at
    // once, changes no pixel by more than a shade.
    await g.waitFrames(30);
    const inPart = await page.evaluate(() => window.zerindel.status.drawnInPart || 0);
    const diff = await page.evaluate(() => {
      const c = document.getElementById('game'), ctx = c.getContext('2d');
      const was = ctx.getImageData(0, 0, c.width, c.height).data;
      window.zerindel.redrawWhole();
      const now = ctx.getImageData(0, 0, c.width, c.height).data;
      let pixels = 0, most = 0;
      const box = [1e9, 1e9, -1, -1];
      for (let i = 0; i < now.length; i += 4) {
        const d = Math.max(Math.abs(now[i] - was[i]), Math.abs(now[i + 1] - was[i + 1]), Math.abs(now[i + 2] - was[i + 2]));
        if (d) {
          ++pixels, most = Math.max(most, d);
          const x = (i / 4) % c.width, y = Math.floor(i / 4 / c.width);
          box[0] = Math.min(box[0], x), box[1] = Math.min(box[1], y), box[2] = Math.max(box[2], x), box[3] = Math.max(box[3], y);
        }
      }
      return { pixels, most, box };
    });
    // The canvas antialiases an edge a shade differently under a clip; what was left behind or
    // missed (a ghost, a hole) differs by far more.
    check(inPart > 0 && diff.most <= 16,
          `frames drawn in part (${inPart} so far) look as drawn whole (${diff.pixels} pixels differ, by up to ${diff.most}, within ${diff.box})`);
  }
  const pathOf = (d) => JSON.stringify((one(d, 'Game_Pointer') || {}).moves || null);
  const nodeAt = async (d) => Promise.all(kinds(d, 'Game_Node').map((n) => g.toPage(n.x, n.y)));
  const nodesBefore = await nodeAt(before);
  check(((one(before, 'Game_Pointer') || {}).moves || []).length >= 2, 'part of the path of level 2 is drawn: ' + pathOf(before));
  await page.setViewportSize(LANDSCAPE);
  await g.waitFrames(5);
  d = await g.dump();
  check(d.view.w > d.view.h && d.window.w === LANDSCAPE.width && canvasVisible(d), 'turned to landscape, the view refits to the landscape page at once');
  const back = one(d, 'Game_Options');
  check(!!back && Math.abs(back.x - (d.view.x + d.view.w - 70)) < 0.01 && Math.abs(back.y - (d.view.y + 100)) < 0.01,
        'the options button moves to the right end of the landscape header');
  check(pathOf(d) === pathOf(before) && d.room === 'Room_Game' && d.level === 2, 'the path and the level stay in landscape');
  await g.shot('level-turned-landscape.png', 'level 2 with its path half drawn, the page turned to landscape');
  await page.setViewportSize(PORTRAIT);
  await g.waitFrames(5);
  d = await g.dump();
  check(JSON.stringify(d.view) === JSON.stringify(before.view) && JSON.stringify(d.gui) === JSON.stringify(before.gui),
        'turned back to portrait, the view is the portrait one again');
  const nodesAfter = await nodeAt(d);
  check(nodesAfter.length === nodesBefore.length && nodesAfter.every((p, i) => samePlace(p, nodesBefore[i])),
        'the board shows at its portrait size again, every node where it was');
  check(pathOf(d) === pathOf(before), 'the path is kept through the turns: ' + pathOf(d));
  await g.shot('level-turned-back.png', 'level 2 turned back to portrait: the board at its portrait size, the path kept');
  await g.clickEntity('Game_Back', undefined, 'the game screen has its back button');
  await g.waitRoom('Room_Levels');
  await g.waitFrames(5);
  await g.clickEntity('Levels_Back', undefined, 'the levels screen has its back button');
  await g.waitRoom('Room_Menu');
  await g.waitFrames(10);

  // --- keyboard play: Tab moves the focus ring, Enter presses, Escape goes back ----------------
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press('Tab');
    await g.waitFrames(3);
  }
  const focusedKind = ((await g.dump()).entities.find((e) => e.focus) || {}).kind;
  check(focusedKind === 'Goto_Levels', 'two Tabs put the focus ring on Play (' + focusedKind + ')');
  await page.keyboard.press('Enter');
  check(await g.waitRoom('Room_Levels'), 'Enter on Play opens the levels screen');
  await g.waitFrames(5);
  await page.keyboard.press('Escape');
  check(await g.waitRoom('Room_Menu'), 'Escape goes back to the menu');
  await g.waitFrames(10);

  // --- the language chooser switches the menu to Arabic ----------------------------------------
  await g.clickEntity('Translator_button', undefined, 'the menu has its language button');
  await g.waitFrames(10);
  await g.clickEntity('Translator_flag', (f) => f.ISO_639 === 'ar', 'the chooser offers Arabic');
  await g.waitFrames(10);
  await g.shot('language-chooser-arabic.png', 'the language chooser with Arabic chosen');
  await g.pressPopupButton('Translator_Popup', 'the chooser has its close button');
  await g.waitFrames(20);
  check(!one(await g.dump(), 'Translator_Popup'), 'closing the chooser starts the menu again');
  d = await g.dump();
  const arabic = d.texts.filter((t) => /[\u0600-\u06FF]/.test(t.text)).map((t) => t.text);
  check(d.language === 'ar' && arabic.length > 0, 'the menu shows Arabic text: ' + arabic.join(' / '));
  await g.shot('menu-arabic.png', 'the menu in Arabic');

  // --- landscape and back keep the whole canvas visible ----------------------------------------
  await page.setViewportSize(LANDSCAPE);
  await g.waitFrames(10);
  d = await g.dump();
  check(d.window.w === LANDSCAPE.width && d.window.h === LANDSCAPE.height, 'a landscape page resizes the host window');
  check(canvasVisible(d), 'the whole canvas is visible in landscape');
  const langButton = one(d, 'Translator_button');
  check(!!langButton && Math.abs(langButton.x - (d.view.x + 30)) < 0.01, "the language button keeps to the landscape view's corner");
  await g.shot('landscape.png', 'the menu in a landscape page');
  await page.setViewportSize(PORTRAIT);
  await g.waitFrames(10);
  d = await g.dump();
  check(canvasVisible(d) && d.window.w === PORTRAIT.width, 'back in portrait the whole canvas is visible');

  // --- a hidden tab keeps the game going on timers, and it resumes when shown ----------------
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hiddenAt = await g.frames();
  check(await g.waitFor('frames while hidden', (f) => window.zerindel.status.frames > f + 5, hiddenAt), 'frames go on while the tab is hidden');
  await setHidden(false);
  const shownAt = await g.frames();
  check(await g.waitFor('frames after showing', (f) => window.zerindel.status.frames > f + 5, shownAt), 'frames go on when the tab is shown again');

  // --- a damaged record is moved aside and read as absent --------------------------------------
  await page.evaluate(() => window.localStorage.setItem('zerindel/SessionsCount.dat', 'ZERINDEL-MAP 1 00000000 2\n{}'));
  await page.reload();
  await g.waitRoom('Room_Menu');
  await g.waitFrames(5);
  check((await stored('SessionsCount.dat.corrupt')) === 'ZERINDEL-MAP 1 00000000 2\n{}', 'a damaged record is kept as NAME.corrupt');
  const recount = await stored('SessionsCount.dat');
  check(recount !== null && recount.endsWith('{"count":1}'), 'the count starts again after a damaged record');

  // --- a value with a character this game never writes: moved aside as it stands, read as absent
  for (const [what, code] of [['a character above U+00FF', 0x100], ['a lone surrogate', 0xd800]]) {
    // Made and compared in the page: a lone surrogate would not survive the trip to the test.
    await page.evaluate(([c]) => {
      window.localStorage.removeItem('zerindel/SessionsCount.dat.corrupt');
      window.localStorage.setItem('zerindel/SessionsCount.dat', 'ZERINDEL-MAP 1 00000000 12\n{"count":9' + String.fromCharCode(c) + '}');
    }, [code]);
    await page.reload();
    await g.waitRoom('Room_Menu');
    await g.waitFrames(5);
    const aside = await page.evaluate(([c]) => window.localStorage.getItem('zerindel/SessionsCount.dat.corrupt') ===
                                        'ZERINDEL-MAP 1 00000000 12\n{"count":9' + String.fromCharCode(c) + '}', [code]);
    check(aside, `${what}: the value is kept whole as NAME.corrupt`);
    const counted = await stored('SessionsCount.dat');
    check(counted !== null && counted.endsWith('{"count":1}'), `${what}: read as absent, the count starts again`);
  }

  // --- a late level mid-drag: the frame time --------------------------------------------------
  const last = 141;
  await page.evaluate(([n]) => {
    const body = JSON.stringify({ level: n });
    let c = ~0;
    for (let i = 0; i < body.length; ++i) {
      c ^= body.charCodeAt(i);
      for (let k = 0; k < 8; ++k) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
    }
    const crc = ((c ^ ~0) >>> 0).toString(16).padStart(8, '0');
    window.localStorage.setItem('zerindel/progress.dat', `ZERINDEL-MAP 1 ${crc} ${body.length}\n${body}`);
  }, [last - 1]);
  await page.reload();
  await g.waitRoom('Room_Menu');
  await g.waitFrames(10);
  await g.clickEntity('Goto_Levels', undefined, 'the menu has its Play button');
  await g.waitRoom('Room_Levels');
  await g.waitFrames(10);
  await g.clickEntity('Levels_Level', (t) => t.level === last, `the levels screen opens on the page of level ${last}`);
  await g.waitRoom('Room_Game');
  await g.waitFrames(10);
  d = await g.dump();
  check(d.level === last, `the last tile opens level ${last}`);
  let sample = [];
  await g.playSolution(d, async () => {
    await page.evaluate(() => { window.zerindel.status.frameMs.length = 0; });
    await g.waitFrames(60);
    sample = await page.evaluate(() => window.zerindel.status.frameMs.slice());
    // The page's own cadence meanwhile: the gaps between animation frames.
    const gaps = await page.evaluate(() => new Promise((done) => {
      const times = [];
      const step = (t) => { times.push(t); if (times.length < 61) requestAnimationFrame(step); else done(times.slice(1).map((x, i) => x - times[i])); };
      requestAnimationFrame(step);
    }));
    console.log(`level ${last} mid-drag, animation frame gaps: mean ${(gaps.reduce((a, b) => a + b, 0) / gaps.length).toFixed(1)} ms, ` +
                `max ${Math.max(...gaps).toFixed(1)} ms`);
    await g.shot('late-level-mid-drag.png', `level ${last} mid-drag`);
  }, Math.ceil(((d.solution || []).length) * 0.6));
  if (sample.length) {
    sample.sort((a, b) => a - b);
    const mean = sample.reduce((a, b) => a + b, 0) / sample.length;
    console.log(`level ${last} mid-drag, frame time (step and drawing, ${sample.length} frames): mean ${mean.toFixed(2)} ms, ` +
                `median ${sample[Math.floor(sample.length / 2)].toFixed(2)} ms, max ${sample[sample.length - 1].toFixed(2)} ms`);
  }
  consoleErrors.push(...seen.errors);
  await context.close();

  // --- a touch screen: a tap is the primary pointer ------------------------------------------
  {
    const phone = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const tp = await phone.newPage();
    const tseen = watch(tp);
    await tp.goto(TEST_PAGE);
    await tp.waitForFunction(() => window.zerindel.status.room === 'Room_Menu', null, { timeout: STEP_TIMEOUT });
    const td = await tp.evaluate(() => window.zerindel.dump());
    check(td.window.w === 2 * PORTRAIT.width && td.window.h === 2 * PORTRAIT.height, 'on a screen of two pixels per point the canvas has every pixel');
    const flag = td.entities.find((e) => e.kind === 'Translator_flag' && e.ISO_639 === 'en');
    const tapAt = async (x, y) => {
      const [px, py] = await tp.evaluate(([x, y]) => window.zerindel.toPage(window.zerindel.dump(), x, y), [x, y]);
      await tp.touchscreen.tap(px, py);
      const f = await tp.evaluate(() => window.zerindel.status.frames);
      await tp.waitForFunction((f) => window.zerindel.status.frames > f + 10, f, { timeout: STEP_TIMEOUT });
    };
    if (flag) {
      await tapAt(flag.x, flag.y);
      const d2 = await tp.evaluate(() => window.zerindel.dump());
      const p = d2.entities.find((e) => e.kind === 'Translator_Popup');
      const label = p && d2.texts.find((t) => t.text === p.text_button);
      if (label) await tapAt(label.x, label.y);
    }
    const play = (await tp.evaluate(() => window.zerindel.dump())).entities.find((e) => e.kind === 'Goto_Levels');
    if (check(!!play, 'the menu has its Play button on a touch screen')) await tapAt(play.x, play.y);
    check(await tp.evaluate(() => window.zerindel.status.room === 'Room_Levels'), 'a tap on Play opens the levels screen');
    await tp.screenshot({ path: join(shots, 'touch-levels.png') });
    notes.push('touch-levels.png: the levels screen reached by taps on a touch screen at two pixels per point');
    consoleErrors.push(...tseen.errors);
    await phone.close();
  }

  // --- a localStorage that throws on every call (private mode, a blocked frame, a full quota) --
  // Nothing lasts past the page, but within it the chooser closes for good and progress holds.
  {
    const blocked = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    await blocked.addInitScript(() => {
      for (const name of ['getItem', 'setItem', 'removeItem', 'key', 'clear'])
        Storage.prototype[name] = function () { throw new DOMException('storage is switched off', 'SecurityError'); };
    });
    const bp = await blocked.newPage();
    const bseen = watch(bp);
    const b = session(bp);
    await bp.goto(TEST_PAGE);
    await b.waitRoom('Room_Menu');
    await b.waitFrames(10);
    check(!!one(await b.dump(), 'Translator_Popup'), 'with no storage the first start asks for the language');
    await b.chooseLanguage('de');
    await b.waitFrames(30);
    d = await b.dump();
    check(!one(d, 'Translator_Popup') && d.room === 'Room_Menu', 'closing the chooser closes it for good: it does not open again');
    check(d.language === 'de', 'the language picked holds');
    await b.playLevelOne();
    d = await b.dump();
    check(d.level === 1 && d.room === 'Room_Game', 'level 1 is on the board');
    await b.playSolution(d);
    check(await b.waitFor('the level-complete popup', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_DONE')),
          'with no storage the level is solved and its popup opens');
    await b.waitFrames(40);
    await b.pressPopupButton('Game_DONE', 'the level-complete popup has its button');
    await b.waitFrames(20);
    d = await b.dump();
    check(d.level === 2 && d.room === 'Room_Game', 'closing the level-complete popup loads level 2');
    await b.clickEntity('Game_Back', undefined, 'the game screen has its back button');
    await b.waitRoom('Room_Levels');
    await b.waitFrames(5);
    const tiles = await b.currentTiles();
    check(tiles.length === 1 && tiles[0] === 2, 'level 2 is current for the rest of the page: ' + tiles.join());
    await b.shot('no-storage-levels.png', 'the levels screen with a localStorage that throws: level 1 solved, level 2 current, in German');
    const kept = (await b.log()).filter((l) => l.includes('keeps it in memory'));
    const names = kept.map((l) => l.split(' ')[3]);
    check(names.length === new Set(names).size && ['progress.dat', 'Translator_ask.dat', 'Translator_ISO_639.dat'].every((n) => names.includes(n)),
          'the log says once for each record that it is kept in memory: ' + names.join(', '));
    check(bseen.errors.length === 0, 'a storage that throws writes no console error' + (bseen.errors.length ? ': ' + bseen.errors.join(' | ') : ''));
    consoleErrors.push(...bseen.errors);
    await blocked.close();
  }

  // --- the page in another site's frame (a portal's cross-origin frame) ------------------------
  {
    const framed = await browser.newContext({ viewport: { width: PORTRAIT.width + 50, height: PORTRAIT.height + 80 }, deviceScaleFactor: 1 });
    // Counts the wake lock requests of every frame, and lets none reach the browser.
    await framed.addInitScript(() => {
      window.wakeLockAsked = 0;
      if (navigator.wakeLock) {
        const request = navigator.wakeLock.request.bind(navigator.wakeLock);
        navigator.wakeLock.request = (...a) => { window.wakeLockAsked++; return request(...a); };
      }
    });
    const fp = await framed.newPage();
    const fseen = watch(fp);
    await fp.goto(framerPage);
    const element = await fp.waitForSelector('iframe');
    const frame = await element.contentFrame();
    const box = await element.boundingBox();
    const f = session(fp, frame, [box.x, box.y]);
    check(await frame.evaluate(() => { try { return !window.parent.document; } catch (e) { return true; } }),
          'the frame is of another origin than the page that holds it');
    await f.waitRoom('Room_Menu');
    await f.waitFrames(10);
    if (one(await f.dump(), 'Translator_Popup')) await f.chooseLanguage('en');
    await f.playLevelOne();
    d = await f.dump();
    check(d.level === 1, 'in the frame, tile 1 opens level 1');
    await f.playSolution(d);
    check(await f.waitFor('the level-complete popup', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_DONE')),
          'in the frame, level 1 is played to its level-complete popup');
    await f.waitFrames(30);
    await f.shot('cross-origin-frame.png', "level 1 solved in another site's frame");
    check((await frame.evaluate(() => window.wakeLockAsked)) === 0, 'the frame, which may not keep the screen awake, does not ask to');
    check(fseen.errors.length === 0, 'the framed game writes no console error' + (fseen.errors.length ? ': ' + fseen.errors.join(' | ') : ''));
    consoleErrors.push(...fseen.errors);
    await framed.close();
  }

  // --- a portal SDK that arrives late (async, after the game's script) -------------------------
  {
    const hosted = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    // The portal's page: the game's page with the SDK's script added async after the game's;
    // the SDK comes a second later, and its init settles only when the test lets it.
    await hosted.route('**/test.html', async (route) => {
      const response = await route.fetch();
      const body = (await response.text()).replace('</body>', '<script async src="portal-sdk.js"></script>\n</body>');
      await route.fulfill({ response, body });
    });
    await hosted.route('**/portal-sdk.js', (route) => setTimeout(() => route.fulfill({
      contentType: 'text/javascript',
      body: `window.portalCalls = [];
        let settle;
        window.settlePortalInit = () => settle();
        window.PokiSDK = {
          init: () => { portalCalls.push('init'); return new Promise((done) => { settle = () => { portalCalls.push('init settled'); done(); }; }); },
          gameLoadingFinished: () => portalCalls.push('gameLoadingFinished'),
          gameplayStart: () => portalCalls.push('gameplayStart'),
          gameplayStop: () => portalCalls.push('gameplayStop'),
          commercialBreak: () => { portalCalls.push('commercialBreak'); return Promise.resolve(); },
          rewardedBreak: () => { portalCalls.push('rewardedBreak'); return new Promise((done) => setTimeout(() => done(true), 300)); },
        };`,
    }), 1000));
    const hp = await hosted.newPage();
    const hseen = watch(hp);
    const h = session(hp);
    await hp.goto(TEST_PAGE);
    await h.waitRoom('Room_Menu');
    await h.waitFrames(10);
    check(await hp.evaluate(() => window.zerindel.portal.real), 'the SDK loaded async after the game is found');
    if (one(await h.dump(), 'Translator_Popup')) await h.chooseLanguage('en');
    await h.playLevelOne();
    let calls = await hp.evaluate(() => window.portalCalls.slice());
    check(calls.join() === 'init', 'while its init has not settled the portal hears nothing but init: ' + calls.join(', '));
    await hp.evaluate(() => window.settlePortalInit());
    await h.waitFor('the gameplay start', () => window.portalCalls.includes('gameplayStart'));
    await h.clickEntity('Game_Hint', undefined, 'the game screen has its hint button');
    check(await h.waitFor('the hint hand', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_PathPointer_Hand')),
          "the portal's rewarded break grants the hint");
    await h.waitFrames(30);
    await h.shot('portal-hint.png', "level 1 with the hint hand, granted by the page's portal SDK");
    calls = await hp.evaluate(() => window.portalCalls.slice());
    console.log('portal calls: ' + calls.join(', '));
    check(calls[0] === 'init' && calls[1] === 'init settled' && calls[2] === 'gameLoadingFinished' &&
          calls.indexOf('gameplayStart') > 2 && calls.includes('rewardedBreak'),
          "the game talks to the page's portal SDK: init, awaited, then loading finished, the gameplay start and the rewarded break");
    consoleErrors.push(...hseen.errors);
    await hosted.close();
  }

  // --- a portal page whose policy forbids scripts from blob: addresses ------------------------
  {
    const strict = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    // '*' matches no blob: address, so only the program's import from one is refused.
    await strict.route('**/test.html', async (route) => {
      const response = await route.fetch();
      await route.fulfill({
        response,
        headers: { ...response.headers(), 'content-security-policy': "script-src * 'unsafe-inline' 'wasm-unsafe-eval'" },
      });
    });
    const sp = await strict.newPage();
    const refused = [];
    sp.on('console', (m) => { if (m.type() === 'error' && /blob:/.test(m.text())) refused.push(m.text()); });
    const st = session(sp);
    await sp.goto(TEST_PAGE);
    await st.waitRoom('Room_Menu');
    await st.waitFrames(10);
    check(refused.length > 0, 'the strict page refuses the blob: import (the case is real)');
    if (one(await st.dump(), 'Translator_Popup')) await st.chooseLanguage('en');
    await st.playLevelOne();
    check((await st.dump()).level === 1, 'under a policy without blob: scripts the game starts and plays level 1');
    await strict.close();
  }

  // --- links that play a figure: #figure=TEXT plays it, a bad one says why, the creator makes one
  {
    const linked = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    const open = async (hash) => {
      const page = await linked.newPage();
      const seen = watch(page);
      const s = session(page);
      s.close = async () => {
        consoleErrors.push(...seen.errors);
        await page.close();
      };
      await page.goto(TEST_PAGE + hash);
      await s.waitFor('the game runs', () => window.zerindel && window.zerindel.status.frames > 5);
      return s;
    };
    const messagesOf = (s) => s.page.evaluate(() => [...document.querySelectorAll('#dialogs .panel p')].map((p) => p.textContent));
    const nodesOf = (d, kind) => kinds(d, kind).map((n) => [n.ind, Math.round(n.x), Math.round(n.y)]);

    // A kite with a one-way edge and an edge drawn twice; its stored solution is its own.
    const kite = '{({@1@:{#5000,%2500},@2@:{#1234,%5000},@4@:{#8750,%5000},@10@:{#5000,%0}},)' +
                 '[{+1,/2~+2,/10~+10,/4,^2~+4,/1,=true}],_[4,10,4,1,2,10]}';
    let s = await open('#figure=' + encodeURIComponent(kite));
    await s.waitRoom('Room_Game');
    await s.waitFrames(25);
    let d = await s.dump();
    check(d.texts.some((t) => t.text === 'Custom figure') && kinds(d, 'Game_Node').length === 4,
          'a #figure= link opens the game screen on that figure, headed "Custom figure"');
    check(JSON.stringify(d.solution) === '[4,10,4,1,2,10]', 'the linked figure plays with its own stored solution');
    await s.playSolution(d);
    check(await s.waitFor('the level-complete popup', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_DONE')),
          'the linked figure is solved along its stored solution');
    await s.waitFrames(40);
    await s.shot('figure-link-solved.png', 'a figure given by a #figure= link, solved, its popup open');
    check((await s.page.evaluate(() => window.localStorage.getItem('zerindel/progress.dat'))) === null,
          'a linked figure records no progress');
    await s.pressPopupButton('Game_DONE', 'the popup has its button');
    check(await s.waitRoom('Room_Menu'), "the linked figure's popup closes to the menu");
    await s.close();

    // A link whose figure cannot be played: the game starts as usual and says why.
    for (const [hash, why] of [['#figure=hello', 'not a figure text'],
                               ['#figure=' + encodeURIComponent(kite.replace('#8750,%5000', '#5000,%3000')), 'unreadable: nodes 1 and 4'],
                               ['#figure=%7B%zz', 'a % that is not followed by two hexadecimal digits']]) {
      s = await open(hash);
      await s.waitRoom('Room_Menu');
      const shown = await messagesOf(s);
      check(shown.some((t) => t.startsWith('This figure cannot be played: ') && t.includes(why)),
            `a bad link (${hash.slice(0, 30)}) shows why in a message: ${JSON.stringify(shown)}`);
      const dumped = (await s.dump()).messages;
      check(dumped.length === 1 && dumped[0].includes(why) && shown.includes(dumped[0]),
            `the dump lists the message the page shows: ${JSON.stringify(dumped)}`);
      if (why === 'not a figure text') await s.shot('figure-link-refused.png', 'a #figure= link that holds no figure: the message over the menu');
      await s.close();
    }

    // The creator (reached by #room=) on the web: key T plays the figure and Escape comes back to
    // it as it was; its export puts a link on the clipboard that plays the figure.
    s = await open('#room=Room_Creator');
    await s.waitRoom('Room_Creator');
    for (const [x, y] of [[300, 700], [800, 700], [550, 1100]]) await s.clickWorld(x, y);
    for (const [a, b] of [[[300, 700], [800, 700]], [[800, 700], [550, 1100]], [[550, 1100], [300, 700]]]) {
      const [ax, ay] = await s.toPage(a[0], a[1]);
      const [bx, by] = await s.toPage(b[0], b[1]);
      await s.page.mouse.move(ax, ay);
      await s.waitFrames(2);
      await s.page.mouse.down();
      await s.waitFrames(2);
      await s.page.mouse.move(bx, by, { steps: 4 });
      await s.waitFrames(2);
      await s.page.mouse.up();
      await s.waitFrames(2);
    }
    const drawn = await s.dump();
    check(kinds(drawn, 'Creator_Edge').length === 3, 'the creator draws a triangle in the browser');
    await s.page.keyboard.press('t');
    await s.waitRoom('Room_Game');
    await s.waitFrames(10);
    d = await s.dump();
    check(d.texts.some((t) => t.text === 'Custom figure') && kinds(d, 'Game_Node').length === 3, 'key T plays the figure on the game screen');
    await s.shot('creator-test-play.png', "the creator's figure test-played on the game screen");
    await s.page.keyboard.press('Escape');
    await s.waitRoom('Room_Creator');
    await s.waitFrames(5);
    check(JSON.stringify(nodesOf(await s.dump(), 'Creator_Node')) === JSON.stringify(nodesOf(drawn, 'Creator_Node')),
          'Escape brings the creator back with its figure as it was');
    await s.page.keyboard.press('s');
    await s.waitFor('the export dialog', () => !!document.querySelector('#dialogs input'));
    await s.page.keyboard.press('Enter');
    await s.waitFrames(5);
    const link = await s.page.evaluate(() => window.zerindel.clipboard());
    check(link.startsWith(TEST_PAGE + '#figure='), `the export puts a link that plays the figure on the clipboard: ${link.slice(0, 60)}`);
    check((await s.dump()).clipboard === link, "the dump's clipboard holds the link");
    check((await messagesOf(s)).some((t) => t.startsWith('Saved in clipboard, as a link that plays it:') && t.includes(link)),
          'the export message offers the link');
    await s.shot('creator-export-link.png', "the creator's export message in the browser, with the link");
    await s.close();
    s = await open(link.slice(TEST_PAGE.length));
    await s.waitRoom('Room_Game');
    await s.waitFrames(5);
    check(kinds(await s.dump(), 'Game_Node').length === 3, "the creator's link plays its figure");
    await s.close();
    await linked.close();
  }

  // --- the page a player gets: nothing on the console, one global name at most ----------------
  {
    // A player's first presses, found on the test page (the same game, the same layout): a flag
    // of the chooser, its button, Play and tile 1.
    const rehearsal = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    const tp = await rehearsal.newPage();
    const t = session(tp);
    await tp.goto(TEST_PAGE);
    await t.waitRoom('Room_Menu');
    await t.waitFrames(10);
    await t.chooseLanguage('en');
    await t.playLevelOne();
    await rehearsal.close();

    const release = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    const blank = await release.newPage();
    await blank.goto(origin + 'no-such-page');
    const globals = await blank.evaluate(() => Object.keys(window));
    const rp = await release.newPage();
    const rseen = watch(rp);
    await rp.goto(RELEASE_PAGE);
    await rp.waitForFunction(() => document.getElementById('game').dataset.state === 'running', null, { timeout: STEP_TIMEOUT });
    await rp.waitForTimeout(500);
    for (const [x, y] of t.clicks) {
      await rp.mouse.move(x, y);
      await rp.waitForTimeout(50);
      await rp.mouse.down();
      await rp.waitForTimeout(80);
      await rp.mouse.up();
      await rp.waitForTimeout(400);
    }
    await rp.waitForTimeout(1000);
    await rp.screenshot({ path: join(shots, 'release-page.png') });
    notes.push('release-page.png: the page a player gets (index.html), level 1 reached by the presses a player makes');
    const extra = await rp.evaluate((known) => Object.keys(window).filter((k) => !known.includes(k)), globals);
    check(extra.length <= 1, 'the page adds one global name at most: ' + (extra.join(', ') || 'none'));
    check(await rp.evaluate(() => typeof window.zerindel === 'undefined' && typeof window.Module === 'undefined'),
          "the page a player gets has no test hook and no program global");
    check(rseen.all.length === 0, 'the page a player gets writes nothing to the console' + (rseen.all.length ? ': ' + rseen.all.join(' | ') : ''));
    // With the debug switch the game's log shows on the console.
    const dp = await release.newPage();
    const dseen = watch(dp);
    await dp.goto(RELEASE_PAGE + '?debug');
    await dp.waitForFunction(() => document.getElementById('game').dataset.state === 'running', null, { timeout: STEP_TIMEOUT });
    await dp.waitForTimeout(1000);
    check(dseen.all.some((l) => l.startsWith('log: zerindel: ')), "with ?debug the game's log shows on the console");
    await release.close();
  }

  // --- a page opened from a file says that it must be served --------------------------------
  {
    const local = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    const lp = await local.newPage();
    await lp.goto(pathToFileURL(join(build, 'index.html')).href);
    await lp.waitForFunction(() => !document.getElementById('failure').hidden, null, { timeout: STEP_TIMEOUT }).catch(() => {});
    const text = await lp.evaluate(() => document.getElementById('failure').hidden ? '' : document.getElementById('failure').textContent);
    check(/must be served/.test(text) && text.includes('make serve') && !text.includes('\n'), 'a page opened from a file says in one line that it must be served: ' + text);
    await lp.screenshot({ path: join(shots, 'opened-from-a-file.png') });
    notes.push('opened-from-a-file.png: index.html opened from the disk');
    await local.close();
  }

  // --- the self-hosted build ("Web"): installable, the free hint, sharing, offline, updates ----
  if (selfBuild) {
    const selfSite = JSON.parse(await readFile(join(selfBuild, 'site.json'), 'utf8'));
    let selfServer = await serve(selfBuild);
    const port = selfServer.address().port;
    const selfOrigin = `http://127.0.0.1:${port}/`;
    let served = hits(selfServer);
    const context = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1, permissions: ['clipboard-read', 'clipboard-write'] });
    // A portal's SDK on the page, which a page of one's own must leave alone.
    await context.addInitScript(() => {
      window.portalCalls = [];
      window.PokiSDK = new Proxy({}, { get: (_, name) => () => { window.portalCalls.push(String(name)); return Promise.resolve(true); } });
    });
    const wp = await context.newPage();
    const seen = watch(wp);
    const w = session(wp);
    const pageFiles = () => wp.evaluate(() => [...document.scripts].map((e) => e.src.replace(/^.*\//, '')));
    await wp.goto(selfOrigin + 'test.html');
    await w.waitRoom('Room_Menu');
    check(await wp.evaluate(() => window.zerindel.config()) === 'Web', 'the second build is the "Web" configuration');
    // Installable: a manifest with the app icon at 192 and 512, the theme colour, portrait.
    const manifestName = await wp.evaluate(() => (document.querySelector('link[rel="manifest"]') || {}).getAttribute?.('href') || '');
    check(HASHED.test(manifestName), 'the page links its web manifest, under a hashed name: ' + manifestName);
    const manifest = manifestName ? JSON.parse(await readFile(join(selfBuild, manifestName), 'utf8')) : {};
    const pngSize = async (f) => { const b = await readFile(join(selfBuild, f)); return [b.readUInt32BE(16), b.readUInt32BE(20)].join('x'); };
    const icons = await Promise.all((manifest.icons || []).map(async (i) => `${i.sizes}:${await pngSize(i.src)}:${i.type}`));
    check(manifest.name === 'Zerindel' && manifest.orientation === 'portrait' && manifest.display === 'standalone' &&
          /^#[0-9a-f]{6}$/.test(manifest.theme_color) && manifest.start_url === './' &&
          icons.join() === '192x192:192x192:image/png,512x512:512x512:image/png',
          'the manifest names the game, portrait, standalone, its theme colour and the icon at 192 and 512: ' + icons.join(' '));
    check(await wp.evaluate(() => document.querySelector('meta[name="theme-color"]').content) === manifest.theme_color, 'the page has the same theme colour');
    // The worker keeps the files: after the first visit, the page is under its control.
    check(await w.waitFor('the service worker', () => !!navigator.serviceWorker.controller), 'the service worker takes the page');
    await wp.waitForTimeout(500);
    const firstVisit = served.take();
    check(firstVisit.length <= 6 && firstVisit.some((f) => /^zerindel-sw/.test(f)),
          `the first visit, the worker and all it keeps make ${firstVisit.length} requests (at most 6): ${firstVisit.join(' ')}`);
    check(firstVisit.every((f) => f === 'test.html' || HASHED.test(f)), 'every file but the page carries a content hash, the worker too');
    const kept = await wp.evaluate(async () => {
      const names = await caches.keys();
      const out = [];
      for (const n of names) out.push(...(await (await caches.open(n)).keys()).map((r) => r.url.replace(/^.*\//, '')));
      return { caches: names.length, files: out };
    });
    check(kept.caches === 1 && kept.files.includes('test.html') && (await pageFiles()).every((f) => kept.files.includes(f)) &&
          kept.files.includes(bundleNameOf(selfSite)), 'the worker keeps the page and every file it loads: ' + kept.files.join(' '));

    // The free hint: the hand at once, no advertisement.
    if (one(await w.dump(), 'Translator_Popup')) await w.chooseLanguage('en');
    await w.dump();  // the calls so far
    await w.playLevelOne();
    await w.clickEntity('Game_Hint', undefined, 'the game screen has its hint button');
    await w.waitFrames(3);
    let d = await w.dump();
    check(!!one(d, 'Game_PathPointer_Hand'), 'on "Web" the hint shows the hand at once');
    check(!d.texts.some((t) => /Advertisement/.test(t.text)), 'and no advertisement is shown');
    const portalCalls = await wp.evaluate(() => window.portalCalls);
    check(portalCalls.length === 0, 'a portal SDK on the page is never called: ' + (portalCalls.join(', ') || 'no call'));
    await w.waitFrames(40);
    await w.shot('web-hint.png', 'the "Web" build: level 1 with the hint hand at once, no advertisement');
    await w.clickEntity('Game_Back', undefined, 'the game screen has its back button');
    await w.waitRoom('Room_Levels');
    await w.waitFrames(5);
    await w.clickEntity('Levels_Back', undefined, 'the levels screen has its back button');
    await w.waitRoom('Room_Menu');
    await w.waitFrames(10);

    // Sharing: this browser has no share sheet, so the address goes to the clipboard, with a note.
    check(await wp.evaluate(() => !navigator.share), 'headless Chromium here has no share sheet');
    await w.clickEntity('Share', undefined, 'the menu has its share button');
    await w.waitFrames(10);  // no dump meanwhile: the next one lists the SDK calls since the press
    d = await w.dump();
    check(!!one(d, 'ShareNote'), 'sharing shows the note');
    const clip = await wp.evaluate(() => navigator.clipboard.readText());
    check(clip === selfOrigin + 'test.html', 'the address of the page is on the clipboard: ' + clip);
    check(d.texts.some((t) => t.text === 'Link copied'), 'the note says "Link copied"');
    await w.waitFrames(15);
    await w.shot('web-share-copied.png', 'the "Web" build: the menu after sharing without a share sheet, "Link copied" under the buttons');

    // A browser with a share sheet shares through it, and a share cancelled says nothing.
    const sharing = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    await sharing.addInitScript(() => {
      window.shared = [];
      navigator.share = (data) => {
        window.shared.push(data);
        return window.shared.length === 1 ? Promise.resolve() : Promise.reject(new DOMException('cancelled', 'AbortError'));
      };
    });
    const sp = await sharing.newPage();
    const sseen = watch(sp);
    const sh = session(sp);
    await sp.goto(selfOrigin + 'test.html');
    await sh.waitRoom('Room_Menu');
    await sh.waitFrames(10);
    if (one(await sh.dump(), 'Translator_Popup')) await sh.chooseLanguage('en');
    for (let i = 0; i < 2; ++i) {
      await sh.clickEntity('Share', undefined, 'the menu has its share button');
      await sh.waitFrames(10);
    }
    const shared = await sp.evaluate(() => window.shared);
    check(shared.length === 2 && shared[0].title === 'Zerindel' && shared[0].url === selfOrigin + 'test.html',
          "with a share sheet the page shares the game's title and address: " + JSON.stringify(shared[0]));
    check(!one(await sh.dump(), 'ShareNote'), 'a share through the sheet, or cancelled, shows no note');
    consoleErrors.push(...sseen.errors);
    await sharing.close();
    // Offline after one visit: a reload plays level 1.
    await context.setOffline(true);
    await wp.reload();
    if (await w.waitRoom('Room_Menu')) check(true, 'offline, a reload starts the game');
    await w.waitFrames(10);
    await w.playLevelOne();
    d = await w.dump();
    await w.playSolution(d);
    check(await w.waitFor('the level-complete popup', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_DONE')),
          'offline, level 1 is played to its level-complete popup');
    await w.waitFrames(30);
    await w.shot('web-offline-solved.png', 'the "Web" build offline after one visit: level 1 solved');
    await context.setOffline(false);

    // A new build: the next load takes its files, and its worker keeps them instead.
    const next = await mkdtemp(join(tmpdir(), 'zerindel-next-'));
    try {
      const [python, ...args] = selfSite.command;
      execFileSync(python, [...args.filter((a, i) => args[i - 1] !== '--out'), '--out', next, '--stamp', 'next'], { stdio: 'pipe' });
      const nextSite = JSON.parse(await readFile(join(next, 'site.json'), 'utf8'));
      const nextPage = Object.keys(nextSite.files).find((f) => /^zerindel-page\./.test(f));
      check(!selfSite.files[nextPage], 'the next build has a page script of another name: ' + nextPage);
      const before = await pageFiles();
      selfServer.close();
      selfServer = await serve(next, port);
      served = hits(selfServer);
      await wp.reload();
      await w.waitRoom('Room_Menu');
      check((await pageFiles()).includes(nextPage), 'the next load runs the new build (' + (await pageFiles()).join(' ') + ', before ' + before.join(' ') + ')');
      const nextWorker = Object.keys(nextSite.files).find((f) => /^zerindel-sw-test\./.test(f));
      check(await w.waitFor('the new worker', (name) => navigator.serviceWorker.controller && navigator.serviceWorker.controller.scriptURL.endsWith(name), nextWorker),
            "the new build's worker takes over");
      // The old build's cache goes as the new worker starts.
      for (let i = 0; i < 100 && (await wp.evaluate(() => caches.keys().then((k) => k.length))) > 1; ++i) await wp.waitForTimeout(200);
      const nowKept = await wp.evaluate(async () => {
        const names = await caches.keys();
        return { caches: names.length, names, files: (await (await caches.open(names[0])).keys()).map((r) => r.url.replace(/^.*\//, '')) };
      });
      check(nowKept.caches === 1 && nowKept.files.includes(nextPage) && !nowKept.files.some((f) => before.includes(f) && !nextSite.files[f]),
            `the new build's files replace the kept ones (${nowKept.names.join(', ')}): ` + nowKept.files.join(' '));
      await context.setOffline(true);
      await wp.reload();
      await w.waitRoom('Room_Menu');
      check((await pageFiles()).includes(nextPage), 'offline, the reload runs the new build');
      await w.waitFrames(20);
      await w.shot('web-offline-next-build.png', 'the "Web" build offline after the next build was taken: the menu');
      await context.setOffline(false);
    } finally {
      await rm(next, { recursive: true, force: true });
    }
    consoleErrors.push(...seen.errors);
    await context.close();

    // The page a player of the site gets: it registers its own worker, and prints nothing (a
    // manifest the browser finds fault with would say so on the console).
    {
      selfServer.close();
      selfServer = await serve(selfBuild, port);
      const release = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
      const rp = await release.newPage();
      const rseen = watch(rp);
      await rp.goto(selfOrigin);
      await rp.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: STEP_TIMEOUT }).catch(() => {});
      const worker = await rp.evaluate(() => (navigator.serviceWorker.controller || {}).scriptURL || '');
      check(/\/zerindel-sw\.[0-9a-f]{10}\.js$/.test(worker), "the site's own page is kept by its own worker: " + worker.replace(/^.*\//, ''));
      await rp.waitForTimeout(500);
      check(rseen.all.length === 0, "the site's page writes nothing to the console" + (rseen.all.length ? ': ' + rseen.all.join(' | ') : ''));
      await rp.screenshot({ path: join(shots, 'web-release-page.png') });
      notes.push("web-release-page.png: the \"Web\" build's own page (index.html), as a player of the site gets it");
      await release.close();
    }
    selfServer.close();
  }

  check(consoleErrors.length === 0, 'no console error' + (consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''));
} finally {
  await browser.close();
  server.close();
  framer.close();
}

await writeFile(join(shots, 'README.txt'), notes.join('\n') + '\n');
console.log(`screenshots in ${shots}`);
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('all checks passed');

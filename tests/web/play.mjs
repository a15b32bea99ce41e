// The browser test of the web build: Debian's Chromium, headless, plays the game as a person
// would, with the mouse, and reads the game's state through the page's hook (window.zerindel).
// Screenshots go to BUILD/screenshots for a person to look at; the timings are printed, never
// asserted. Usage: node tests/web/play.mjs [BUILD]   (make test-web)
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './server.mjs';

const build = resolve(process.argv[2] || 'build-web');
const shots = join(build, 'screenshots');
const PORTRAIT = { width: 450, height: 800 };
const LANDSCAPE = { width: 1000, height: 560 };
const STEP_TIMEOUT = 20000;

const failures = [];
const notes = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// The program's size as a page downloads it.
{
  let raw = 0, packed = 0;
  for (const f of ['zerindel.wasm', 'zerindel.js']) {
    const bytes = await readFile(join(build, f));
    raw += bytes.length;
    packed += gzipSync(bytes, { level: 9 }).length;
    console.log(`${f}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip`);
  }
  console.log(`program: ${raw} bytes, ${packed} gzip (.wasm + .js)`);
}

const server = await serve(build);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
await mkdir(shots, { recursive: true });

try {
  const context = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const consoleErrors = [];
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(e.message));

  const dump = () => page.evaluate(() => window.zerindel.dump());
  const frames = () => page.evaluate(() => window.zerindel.status.frames);
  async function waitFrames(n) {
    const start = await frames();
    await page.waitForFunction((f) => window.zerindel.status.frames >= f, start + n, { timeout: STEP_TIMEOUT });
  }
  async function waitFor(what, fn, arg) {  // false (and a failed check) when it never holds
    try {
      await page.waitForFunction(fn, arg, { timeout: STEP_TIMEOUT, polling: 50 });
      return true;
    } catch (e) {
      return check(false, what + ' (timed out)' + (consoleErrors.length ? '; console: ' + consoleErrors.join(' | ') : ''));
    }
  }
  const waitRoom = (room) => waitFor('room ' + room, (r) => window.zerindel.status.room === r, room);
  async function toPage(x, y) {
    return page.evaluate(([x, y]) => window.zerindel.toPage(window.zerindel.dump(), x, y), [x, y]);
  }
  async function clickWorld(x, y) {
    const [px, py] = await toPage(x, y);
    await page.mouse.move(px, py);
    await waitFrames(2);
    await page.mouse.down();
    await waitFrames(3);
    await page.mouse.up();
    await waitFrames(3);
  }
  // Presses on the first world point and drags through the others, a frame at every small step,
  // so the game sees the pointer pass over each node.
  async function dragWorld(points, midway) {
    let [px, py] = await toPage(points[0][0], points[0][1]);
    await page.mouse.move(px, py);
    await waitFrames(2);
    await page.mouse.down();
    await waitFrames(25);  // a press held on a node makes the path pointer
    for (let i = 1; i < points.length; ++i) {
      const [qx, qy] = await toPage(points[i][0], points[i][1]);
      for (let s = 1; s <= 6; ++s) {
        await page.mouse.move(px + ((qx - px) * s) / 6, py + ((qy - py) * s) / 6);
        await waitFrames(1);
      }
      await waitFrames(3);
      [px, py] = [qx, qy];
      if (midway && i === Math.floor(points.length / 2)) await midway();
    }
    await page.mouse.up();
    await waitFrames(3);
  }
  const shot = async (name, what) => {
    await page.screenshot({ path: join(shots, name) });
    notes.push(`${name}: ${what}`);
  };
  const kinds = (d, kind) => d.entities.filter((e) => e.kind === kind);
  const stored = (name) => page.evaluate((k) => window.localStorage.getItem(k), 'zerindel/' + name);

  // --- the page loads and the menu runs -------------------------------------------------------
  await page.goto(origin);
  if (!(await waitRoom('Room_Menu'))) throw new Error('the game never showed its menu');
  await waitFrames(30);
  const firstMenuMs = await page.evaluate(() => window.zerindel.status.firstMenuMs);
  console.log(`time from navigation to the first menu frame: ${firstMenuMs.toFixed(0)} ms`);
  let d = await dump();
  check(d.room === 'Room_Menu', 'the game starts and opens the menu');
  check(d.window.w === PORTRAIT.width && d.window.h === PORTRAIT.height, 'the host window is the page size');
  const canvasVisible = (d) =>
    d.view.x <= 0 && d.view.y <= 0 && d.view.x + d.view.w >= 1080 && d.view.y + d.view.h >= 1920 &&
    d.port.x >= 0 && d.port.y >= 0 && d.port.x + d.port.w <= d.window.w + 0.5 && d.port.y + d.port.h <= d.window.h + 0.5;
  check(canvasVisible(d), 'the whole canvas is visible in portrait');
  const pageView = await page.evaluate(() => window.zerindel.status.view);
  check(pageView && pageView.w === d.view.w && pageView.h === d.view.h, 'the page knows the view size the game shows');
  check(await page.evaluate(() => [...document.fonts].some((f) => f.family === 'ZerindelDejaVu' && f.status === 'loaded')), 'DejaVu Sans is loaded before the first frame');
  check(await page.evaluate(() => Module.za.buffers.filter(Boolean).length === 5), 'the five sounds are decoded');
  await shot('menu.png', 'the menu in a portrait page');

  // --- storage: records are protected maps in localStorage -------------------------------------
  const sessions = await stored('SessionsCount.dat');
  check(sessions !== null && /^ZERINDEL-MAP 1 [0-9a-f]{8} \d+\n\{/.test(sessions), 'the launch count is a protected map in localStorage');

  // --- landscape and back keep the whole canvas visible ----------------------------------------
  await page.setViewportSize(LANDSCAPE);
  await waitFrames(10);
  d = await dump();
  check(d.window.w === LANDSCAPE.width && d.window.h === LANDSCAPE.height, 'a landscape page resizes the host window');
  check(canvasVisible(d), 'the whole canvas is visible in landscape');
  await shot('landscape.png', 'the menu in a landscape page');
  await page.setViewportSize(PORTRAIT);
  await waitFrames(10);
  d = await dump();
  check(canvasVisible(d) && d.window.w === PORTRAIT.width, 'back in portrait the whole canvas is visible');

  // --- a hidden tab keeps the game going on timers, and it resumes when shown ----------------
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hiddenAt = await frames();
  check(await waitFor('frames while hidden', (f) => window.zerindel.status.frames > f + 5, hiddenAt), 'frames go on while the tab is hidden');
  await setHidden(false);
  const shownAt = await frames();
  check(await waitFor('frames after showing', (f) => window.zerindel.status.frames > f + 5, shownAt), 'frames go on when the tab is shown again');

  // --- a damaged record is moved aside and read as absent --------------------------------------
  await page.evaluate(() => window.localStorage.setItem('zerindel/SessionsCount.dat', 'ZERINDEL-MAP 1 00000000 2\n{}'));
  await page.reload();
  await waitRoom('Room_Menu');
  await waitFrames(5);
  check((await stored('SessionsCount.dat.corrupt')) === 'ZERINDEL-MAP 1 00000000 2\n{}', 'a damaged record is kept as NAME.corrupt');
  const recount = await stored('SessionsCount.dat');
  check(recount !== null && recount.endsWith('{"count":1}'), 'the count starts again after a damaged record');

  check(consoleErrors.length === 0, 'no console error' + (consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''));
} finally {
  await browser.close();
  server.close();
}

await writeFile(join(shots, 'README.txt'), notes.join('\n') + '\n');
console.log(`screenshots in ${shots}`);
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('all checks passed');

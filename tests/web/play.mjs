// The browser test of the web build: Debian's Chromium, headless, plays the game as a person
// would, with the mouse, and reads the game's state through the test page's hook
// (window.zerindel, on test.html only). It also plays where players really are: on a slow
// network, with a localStorage that throws, inside another site's frame, with a portal SDK that
// arrives late, and on the page a player gets (index.html), which must print nothing.
// Screenshots go to BUILD/screenshots for a person to look at; the timings are printed, never
// asserted. Usage: node tests/web/play.mjs [BUILD]   (make test-web)
import { createServer } from 'node:http';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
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

  // --- a phone turned mid-level: portrait, landscape, portrait --------------------------------
  await g.clickEntity('Levels_Level', (t) => t.level === 2, 'the levels screen shows tile 2');
  await g.waitRoom('Room_Game');
  await g.waitFrames(10);
  d = await g.dump();
  await g.playSolution(d, undefined, Math.max(2, Math.floor((d.solution || []).length / 2)));
  const before = await g.dump();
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

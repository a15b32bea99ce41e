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
  let page = await context.newPage();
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
  const one = (d, kind, pred = () => true) => d.entities.find((e) => e.kind === kind && pred(e));
  async function clickEntity(kind, pred, what) {
    const e = one(await dump(), kind, pred);
    if (!check(!!e, what)) return false;
    await clickWorld(e.x, e.y);
    return true;
  }
  // Presses a popup's button, found by its label among the texts drawn.
  async function pressPopupButton(kind, what) {
    const d = await dump();
    const p = one(d, kind);
    const label = p && d.texts.find((t) => t.text === p.text_button);
    if (!check(!!label, what)) return;
    await clickWorld(label.x, label.y);
    await waitFrames(10);
  }
  // Plays the stored solution of the level on the board: a press held on its first node, then a
  // drag through the others. `midway` runs halfway along the path.
  async function playSolution(d, midway, upTo) {
    const nodes = new Map(kinds(d, 'Game_Node').map((n) => [n.ind, n]));
    const path = (d.solution || []).slice(0, upTo || undefined).map((ind) => nodes.get(ind));
    if (!check(path.length > 1 && path.every(Boolean), 'the level has its stored solution on the board')) return;
    await dragWorld(path.map((n) => [n.x, n.y]), midway);
  }
  const stored = (name) => page.evaluate((k) => window.localStorage.getItem(k), 'zerindel/' + name);

  // --- the portal's loading screen, while slow assets load -------------------------------------
  {
    const slow = await context.newPage();
    slow.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    await slow.route('**/assets/**', (route) => setTimeout(() => route.continue(), 1500));
    await slow.goto(origin);
    await slow.waitForFunction(() => window.zerindel && window.zerindel.status.loadingFrames > 20, null, { timeout: STEP_TIMEOUT });
    await slow.screenshot({ path: join(shots, 'loading.png') });
    notes.push('loading.png: the portal build\'s loading screen, its look asked of the game, while the assets load');
    const config = await slow.evaluate(() => window.zerindel.config());
    check(config === 'Poki', 'the web build is the "Poki" configuration');
    await slow.waitForFunction(() => window.zerindel.status.room === 'Room_Menu', null, { timeout: STEP_TIMEOUT });
    check(true, 'the loading screen gives way to the game');
    await slow.close();
  }

  // --- the page loads and the menu runs -------------------------------------------------------
  await page.goto(origin);
  if (!(await waitRoom('Room_Menu'))) throw new Error('the game never showed its menu');
  await waitFrames(30);
  // The first start asks for the language; English it is, which starts the menu again.
  if (one(await dump(), 'Translator_Popup')) {
    await shot('language-first-start.png', 'the language chooser the first start opens over the menu');
    await clickEntity('Translator_flag', (f) => f.ISO_639 === 'en', 'the chooser offers English');
    await pressPopupButton('Translator_Popup', 'the chooser has its close button');
  }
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
  const demoAt = one(d, 'Menu_Pointer');
  await waitFrames(90);
  const demoLater = one(await dump(), 'Menu_Pointer');
  check(!!demoAt && !!demoLater && (demoLater.moves_ind !== demoAt.moves_ind || demoLater.x !== demoAt.x || demoLater.y !== demoAt.y),
        "the menu's demonstration runs");
  await shot('menu.png', "the menu in a portrait page, its demonstration drawing a path");

  // --- storage: records are protected maps in localStorage -------------------------------------
  const sessions = await stored('SessionsCount.dat');
  check(sessions !== null && /^ZERINDEL-MAP 1 [0-9a-f]{8} \d+\n\{/.test(sessions), 'the launch count is a protected map in localStorage');

  // --- Play, tile 1, the level solved by dragging along its stored solution --------------------
  await clickEntity('Goto_Levels', undefined, 'the menu has its Play button');
  await waitRoom('Room_Levels');
  await waitFrames(5);
  check(await page.evaluate(() => Module.za.unlocked && Module.za.next > 1), 'sounds play through Web Audio once the player has pressed');
  await clickEntity('Levels_Level', (t) => t.level === 1, 'the levels screen shows tile 1');
  await waitRoom('Room_Game');
  await waitFrames(10);
  d = await dump();
  check(d.level === 1, 'tile 1 opens level 1');
  await playSolution(d, () => shot('level-mid-path.png', 'level 1 with its path half drawn by the mouse'));
  check(await waitFor('the level-complete popup', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_DONE')),
        'solving the level opens the level-complete popup');
  await waitFrames(40);
  await shot('level-complete.png', 'the level-complete popup over the solved level 1');

  // --- a reload shows level 2 current (progress in localStorage) -------------------------------
  check(/"level":1}$/.test((await stored('progress.dat')) || ''), 'progress.dat in localStorage records level 1');
  await page.reload();
  await waitRoom('Room_Menu');
  await waitFrames(10);
  await clickEntity('Goto_Levels', undefined, 'the menu has its Play button after a reload');
  await waitRoom('Room_Levels');
  await waitFrames(10);
  d = await dump();
  const current = kinds(d, 'Levels_Level').filter((t) => t.current).map((t) => t.level);
  check(current.length === 1 && current[0] === 2, 'after a reload level 2 is the current level');
  await shot('levels-after-reload.png', 'the levels screen after a reload: level 1 solved, level 2 current');
  await clickEntity('Levels_Back', undefined, 'the levels screen has its back button');
  await waitRoom('Room_Menu');
  await waitFrames(10);

  // --- keyboard play: Tab moves the focus ring, Enter presses, Escape goes back ----------------
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press('Tab');
    await waitFrames(3);
  }
  const focusedKind = ((await dump()).entities.find((e) => e.focus) || {}).kind;
  check(focusedKind === 'Goto_Levels', 'two Tabs put the focus ring on Play (' + focusedKind + ')');
  await page.keyboard.press('Enter');
  check(await waitRoom('Room_Levels'), 'Enter on Play opens the levels screen');
  await waitFrames(5);
  await page.keyboard.press('Escape');
  check(await waitRoom('Room_Menu'), 'Escape goes back to the menu');
  await waitFrames(10);

  // --- the language chooser switches the menu to Arabic ----------------------------------------
  await clickEntity('Translator_button', undefined, 'the menu has its language button');
  await waitFrames(10);
  await clickEntity('Translator_flag', (f) => f.ISO_639 === 'ar', 'the chooser offers Arabic');
  await waitFrames(10);
  await shot('language-chooser-arabic.png', 'the language chooser with Arabic chosen');
  await pressPopupButton('Translator_Popup', 'the chooser has its close button');
  await waitFrames(20);
  check(!one(await dump(), 'Translator_Popup'), 'closing the chooser starts the menu again');
  d = await dump();
  const arabic = d.texts.filter((t) => /[\u0600-\u06FF]/.test(t.text)).map((t) => t.text);
  check(d.language === 'ar' && arabic.length > 0, 'the menu shows Arabic text: ' + arabic.join(' / '));
  await shot('menu-arabic.png', 'the menu in Arabic');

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
  await waitRoom('Room_Menu');
  await waitFrames(10);
  await clickEntity('Goto_Levels', undefined, 'the menu has its Play button');
  await waitRoom('Room_Levels');
  await waitFrames(10);
  await clickEntity('Levels_Level', (t) => t.level === last, `the levels screen opens on the page of level ${last}`);
  await waitRoom('Room_Game');
  await waitFrames(10);
  d = await dump();
  check(d.level === last, `the last tile opens level ${last}`);
  let sample = [];
  await playSolution(d, async () => {
    await page.evaluate(() => { window.zerindel.status.frameMs.length = 0; });
    await waitFrames(60);
    sample = await page.evaluate(() => window.zerindel.status.frameMs.slice());
    // The page's own cadence meanwhile: the gaps between animation frames.
    const gaps = await page.evaluate(() => new Promise((done) => {
      const times = [];
      const step = (t) => { times.push(t); if (times.length < 61) requestAnimationFrame(step); else done(times.slice(1).map((x, i) => x - times[i])); };
      requestAnimationFrame(step);
    }));
    console.log(`level ${last} mid-drag, animation frame gaps: mean ${(gaps.reduce((a, b) => a + b, 0) / gaps.length).toFixed(1)} ms, ` +
                `max ${Math.max(...gaps).toFixed(1)} ms`);
    await shot('late-level-mid-drag.png', `level ${last} mid-drag`);
  }, Math.ceil(((d.solution || []).length) * 0.6));
  if (sample.length) {
    sample.sort((a, b) => a - b);
    const mean = sample.reduce((a, b) => a + b, 0) / sample.length;
    console.log(`level ${last} mid-drag, frame time (step and drawing, ${sample.length} frames): mean ${mean.toFixed(2)} ms, ` +
                `median ${sample[Math.floor(sample.length / 2)].toFixed(2)} ms, max ${sample[sample.length - 1].toFixed(2)} ms`);
  }

  // --- a touch screen: a tap is the primary pointer ------------------------------------------
  {
    const phone = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const tp = await phone.newPage();
    tp.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    await tp.goto(origin);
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
    await phone.close();
  }

  // --- a page that carries the portal's SDK: the bridge calls it, a rewarded break grants a hint
  {
    const hosted = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    await hosted.addInitScript(() => {
      window.portalCalls = [];
      window.PokiSDK = {
        init: () => { window.portalCalls.push('init'); return Promise.resolve(); },
        gameplayStart: () => window.portalCalls.push('gameplayStart'),
        gameplayStop: () => window.portalCalls.push('gameplayStop'),
        commercialBreak: () => { window.portalCalls.push('commercialBreak'); return Promise.resolve(); },
        rewardedBreak: () => {
          window.portalCalls.push('rewardedBreak');
          return new Promise((done) => setTimeout(() => done(true), 300));
        },
      };
    });
    page = await hosted.newPage();
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    page.on('pageerror', (e) => consoleErrors.push(e.message));
    await page.goto(origin);
    await waitRoom('Room_Menu');
    await waitFrames(10);
    if (one(await dump(), 'Translator_Popup')) {
      await clickEntity('Translator_flag', (f) => f.ISO_639 === 'en', 'the chooser offers English');
      await pressPopupButton('Translator_Popup', 'the chooser has its close button');
    }
    await clickEntity('Goto_Levels', undefined, 'the menu has its Play button');
    await waitRoom('Room_Levels');
    await waitFrames(5);
    await clickEntity('Levels_Level', (t) => t.level === 1, 'the levels screen shows tile 1');
    await waitRoom('Room_Game');
    await waitFrames(10);
    await clickEntity('Game_Hint', undefined, 'the game screen has its hint button');
    check(await waitFor('the hint hand', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_PathPointer_Hand')),
          "the portal's rewarded break grants the hint");
    await waitFrames(30);
    await shot('portal-hint.png', "level 1 with the hint hand, granted by the page's portal SDK");
    const calls = await page.evaluate(() => window.portalCalls);
    console.log('portal calls: ' + calls.join(', '));
    check(calls[0] === 'init' && calls.includes('gameplayStart') && calls.includes('rewardedBreak'),
          "the game talks to the page's portal SDK: init, gameplay start, the rewarded break");
    await hosted.close();
  }

  // --- links that play a figure: #figure=TEXT plays it, a bad one says why, the creator makes one
  {
    const linked = await browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: 1 });
    const open = async (hash) => {
      page = await linked.newPage();
      page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
      page.on('pageerror', (e) => consoleErrors.push(e.message));
      await page.goto(origin + hash);
      await waitFor('the game runs', () => window.zerindel && window.zerindel.status.frames > 5);
    };
    const messageShown = () => page.evaluate(() => [...document.querySelectorAll('#dialogs .panel p')].map((p) => p.textContent));
    const nodesOf = (d, kind) => kinds(d, kind).map((n) => [n.ind, Math.round(n.x), Math.round(n.y)]);

    // A kite with a one-way edge and an edge drawn twice; its stored solution is its own.
    const kite = '{({@1@:{#5000,%2500},@2@:{#1234,%5000},@4@:{#8750,%5000},@10@:{#5000,%0}},)' +
                 '[{+1,/2~+2,/10~+10,/4,^2~+4,/1,=true}],_[4,10,4,1,2,10]}';
    await open('#figure=' + encodeURIComponent(kite));
    await waitRoom('Room_Game');
    await waitFrames(25);
    d = await dump();
    check(d.texts.some((t) => t.text === 'Custom figure') && kinds(d, 'Game_Node').length === 4,
          'a #figure= link opens the game screen on that figure, headed "Custom figure"');
    check(JSON.stringify(d.solution) === '[4,10,4,1,2,10]', "the linked figure plays with its own stored solution");
    await playSolution(d);
    check(await waitFor('the level-complete popup', () => window.zerindel.dump().entities.some((e) => e.kind === 'Game_DONE')),
          'the linked figure is solved along its stored solution');
    await waitFrames(40);
    await shot('figure-link-solved.png', 'a figure given by a #figure= link, solved, its popup open');
    check((await stored('progress.dat')) === null, 'a linked figure records no progress');
    await pressPopupButton('Game_DONE', 'the popup has its button');
    check(await waitRoom('Room_Menu'), "the linked figure's popup closes to the menu");
    await page.close();

    // A link whose figure cannot be played: the game starts as usual and says why.
    for (const [hash, why] of [['#figure=hello', 'not a figure text'],
                               ['#figure=' + encodeURIComponent(kite.replace('#8750,%5000', '#5000,%3000')), 'unreadable: nodes 1 and 4'],
                               ['#figure=%7B%zz', 'a % that is not followed by two hexadecimal digits']]) {
      await open(hash);
      await waitRoom('Room_Menu');
      const shown = await messageShown();
      check(shown.some((t) => t.startsWith('This figure cannot be played: ') && t.includes(why)),
            `a bad link (${hash.slice(0, 30)}) shows why in a message: ${JSON.stringify(shown)}`);
      if (why === 'not a figure text') await shot('figure-link-refused.png', 'a #figure= link that holds no figure: the message over the menu');
      await page.close();
    }

    // The creator (reached by #room=) on the web: key T plays the figure and Escape comes back to
    // it as it was; its export puts a link on the clipboard that plays the figure.
    await open('#room=Room_Creator');
    await waitRoom('Room_Creator');
    for (const [x, y] of [[300, 700], [800, 700], [550, 1100]]) await clickWorld(x, y);
    for (const [a, b] of [[[300, 700], [800, 700]], [[800, 700], [550, 1100]], [[550, 1100], [300, 700]]]) {
      const [ax, ay] = await toPage(a[0], a[1]);
      const [bx, by] = await toPage(b[0], b[1]);
      await page.mouse.move(ax, ay);
      await waitFrames(2);
      await page.mouse.down();
      await waitFrames(2);
      await page.mouse.move(bx, by, { steps: 4 });
      await waitFrames(2);
      await page.mouse.up();
      await waitFrames(2);
    }
    const drawn = await dump();
    check(kinds(drawn, 'Creator_Edge').length === 3, 'the creator draws a triangle in the browser');
    await page.keyboard.press('t');
    await waitRoom('Room_Game');
    await waitFrames(10);
    d = await dump();
    check(d.texts.some((t) => t.text === 'Custom figure') && kinds(d, 'Game_Node').length === 3, 'key T plays the figure on the game screen');
    await shot('creator-test-play.png', "the creator's figure test-played on the game screen");
    await page.keyboard.press('Escape');
    await waitRoom('Room_Creator');
    await waitFrames(5);
    check(JSON.stringify(nodesOf(await dump(), 'Creator_Node')) === JSON.stringify(nodesOf(drawn, 'Creator_Node')),
          'Escape brings the creator back with its figure as it was');
    await page.keyboard.press('s');
    await waitFor('the export dialog', () => !!document.querySelector('#dialogs input'));
    await page.keyboard.press('Enter');
    await waitFrames(5);
    const link = await page.evaluate(() => window.zerindel.clipboard());
    check(link.startsWith(origin + '#figure='), `the export puts a link that plays the figure on the clipboard: ${link.slice(0, 60)}`);
    check((await messageShown()).some((t) => t.startsWith('Saved in clipboard, as a link that plays it:') && t.includes(link)),
          'the export message offers the link');
    await shot('creator-export-link.png', "the creator's export message in the browser, with the link");
    await page.close();
    await open(link.slice(origin.length));
    await waitRoom('Room_Game');
    await waitFrames(5);
    check(kinds(await dump(), 'Game_Node').length === 3, "the creator's link plays its figure");
    await linked.close();
  }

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

// The browser's cost per frame, as a player's machine pays it: the CPU time of every Chromium
// process (browser, renderer, GPU) over a few seconds, divided by the game's frames meanwhile,
// on the menu's demonstration and on a still game screen (level 141, nothing pressed).
// Software rendering, headless. Usage: node bench/web/cpu.mjs [BUILD]   (make bench-web)
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../tests/web/server.mjs';

const build = resolve(process.argv[2] || 'build-web');
const SECONDS = Number(process.env.BENCH_SECONDS || 8);
const TICK = 100; // clock ticks a second, as /proc counts them on Linux

// CPU seconds of a process and everything it started.
function treeCpu(root) {
  const parent = new Map(), cpu = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = readFileSync(`/proc/${name}/stat`, 'utf8'); } catch { continue; }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(f[1]));
    cpu.set(Number(name), (Number(f[11]) + Number(f[12])) / TICK);
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p === root) { total += seconds; break; }
    }
  }
  return total - (cpu.get(root) || 0); // Chromium's share, not this script's
}

// A record the game reads as valid: its protected-map form.
function record(body) {
  let c = ~0;
  for (let i = 0; i < body.length; ++i) {
    c ^= body.charCodeAt(i);
    for (let k = 0; k < 8; ++k) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
  }
  const crc = ((c ^ ~0) >>> 0).toString(16).padStart(8, '0');
  return `ZERINDEL-MAP 1 ${crc} ${body.length}\n${body}`;
}

const server = await serve(build);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const page = await (await browser.newContext({ viewport: { width: 450, height: 800 } })).newPage();
  await page.goto(origin + 'test.html');
  // Asked for a language already, and the last level open: the menu plays at once.
  await page.evaluate(([asked, progress]) => {
    localStorage.setItem('zerindel/Translator_ask.dat', asked);
    localStorage.setItem('zerindel/progress.dat', progress);
  }, [record('{}'), record(JSON.stringify({ level: 140 }))]);
  await page.reload();
  const dump = () => page.evaluate(() => window.zerindel.dump());
  const waitRoom = (room) => page.waitForFunction((r) => window.zerindel.status.room === r, room, { timeout: 30000 });
  const frames = () => page.evaluate(() => window.zerindel.status.frames);
  async function measure(what) {
    await page.waitForTimeout(1500); // settle
    const f0 = await frames(), c0 = treeCpu(process.pid), t0 = Date.now();
    await page.waitForTimeout(SECONDS * 1000);
    const f1 = await frames(), c1 = treeCpu(process.pid), wall = (Date.now() - t0) / 1000;
    const perFrame = ((c1 - c0) * 1000) / Math.max(1, f1 - f0);
    // The game's own step and drawing calls, as the page times them.
    const own = await page.evaluate(() => {
      const ms = window.zerindel.status.frameMs.slice(-300);
      return ms.reduce((a, b) => a + b, 0) / Math.max(1, ms.length);
    });
    console.log(`  ${what.padEnd(24)} ${perFrame.toFixed(2)} ms of CPU a frame, ${(((c1 - c0) / wall) * 100).toFixed(0)} % of a core ` +
                `(${f1 - f0} frames; the game's own step and draw ${own.toFixed(2)} ms)`);
  }
  async function click(kind, pred = () => true) {
    const d = await dump();
    const e = d.entities.find((x) => x.kind === kind && pred(x));
    if (!e) throw new Error(`no ${kind} on ${d.room}`);
    const [x, y] = await page.evaluate(([x, y]) => window.zerindel.toPage(window.zerindel.dump(), x, y), [e.x, e.y]);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForTimeout(100);
    await page.mouse.up();
  }
  console.log('browser, headless Chromium, 450 x 800 CSS pixels, all its processes');
  await waitRoom('Room_Menu');
  await measure('menu demonstration');
  await click('Goto_Levels');
  await waitRoom('Room_Levels');
  await page.waitForTimeout(500);
  await click('Levels_Level', (t) => t.level === 141);
  await waitRoom('Room_Game');
  await page.mouse.move(2, 2);
  await measure('level 141, held still');
} finally {
  await browser.close();
  server.close();
}

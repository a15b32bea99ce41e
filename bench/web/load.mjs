// The web build's first load on a phone's network: Debian's Chromium, headless, over an
// emulated 4 Mbit/s link with 40 ms round trips, through the same server as `make serve`.
// Prints, for a first visit (empty cache) and for a later one (from cache) of the page a player
// gets: the requests, the bytes on the wire and unpacked, and the time from navigation to the
// game's first drawn frame (the page's "zerindel-first-frame" mark); the test page, whose hook
// tells the screen, adds the first menu frame. Medians of a few runs; nothing is asserted.
// Usage: node bench/web/load.mjs [BUILD] [RUNS]   (make bench-web)
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../tests/web/server.mjs';

const build = resolve(process.argv[2] || 'build-web');
const runs = Math.max(1, Number(process.argv[3] || 3));
const LINK = { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 };

const server = await serve(build);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });

// One page load in `context`: what went over the wire until the menu's first frame, and when.
async function load(context, address) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', LINK);
  const requests = new Map();
  cdp.on('Network.requestWillBeSent', (e) => requests.set(e.requestId, { url: e.request.url, wire: 0, body: 0, cached: false }));
  cdp.on('Network.requestServedFromCache', (e) => { if (requests.has(e.requestId)) requests.get(e.requestId).cached = true; });
  cdp.on('Network.responseReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r && (e.response.fromDiskCache || e.response.fromServiceWorker || e.response.fromPrefetchCache)) r.cached = true;
  });
  cdp.on('Network.dataReceived', (e) => { if (requests.has(e.requestId)) requests.get(e.requestId).body += e.dataLength; });
  cdp.on('Network.loadingFinished', (e) => { if (requests.has(e.requestId)) requests.get(e.requestId).wire = e.encodedDataLength; });
  await page.goto(address);
  await page.waitForFunction(() => {
    const z = window.zerindel;
    return performance.getEntriesByName('zerindel-first-frame').length > 0 && (!z || z.status.firstMenuMs > 0);
  }, null, { timeout: 60000, polling: 20 });
  const times = await page.evaluate(() => {
    const mark = performance.getEntriesByName('zerindel-first-frame')[0];
    return { menu: window.zerindel ? window.zerindel.status.firstMenuMs : NaN, first: mark.startTime };
  });
  await page.waitForTimeout(300);  // let the last bytes be counted
  await page.close();
  const list = [...requests.values()].filter((r) => r.url.startsWith(origin));
  return {
    requests: list.length,
    fromNetwork: list.filter((r) => !r.cached).length,
    wire: list.reduce((n, r) => n + r.wire, 0),
    body: list.reduce((n, r) => n + r.body, 0),
    files: list.map((r) => r.url.slice(origin.length) || '/'),
    ...times,
  };
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kib = (n) => (n / 1024).toFixed(0) + ' KiB';
try {
  for (const page of ['index.html', 'test.html']) {
    const cold = [], warm = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      cold.push(await load(context, origin + page));
      warm.push(await load(context, origin + page));
      await context.close();
    }
    for (const [name, list] of [['first visit', cold], ['later visit', warm]]) {
      console.log(`${page}, ${name} (median of ${list.length}, 4 Mbit/s, 40 ms round trips):`);
      console.log(`  requests: ${median(list.map((r) => r.requests))} (${median(list.map((r) => r.fromNetwork))} over the network)`);
      console.log(`  bytes: ${kib(median(list.map((r) => r.wire)))} on the wire, ${kib(median(list.map((r) => r.body)))} unpacked`);
      const menu = median(list.map((r) => r.menu));
      console.log(`  first drawn frame: ${median(list.map((r) => r.first)).toFixed(0)} ms` +
                  (Number.isNaN(menu) ? '' : `, first menu frame: ${menu.toFixed(0)} ms`));
      console.log(`  files: ${list[0].files.join(' ')}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}

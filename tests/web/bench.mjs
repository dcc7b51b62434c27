// Figures of the browser build in headless Chromium on localhost (a
// benchmark, not a test): transfer size as served gzip-compressed, time to
// the first frame and to the first accepted tap after navigation, and frame
// times in the lobby and in level 1.   node tests/web/bench.mjs
import http from 'node:http';
import * as t from './lib.mjs';

const { server, url } = await t.startServer();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function gzipSize(file) {
  return new Promise((resolve, reject) => {
    http.get(url + file, { headers: { 'Accept-Encoding': 'gzip' } }, (res) => {
      let n = 0;
      res.on('data', (c) => { n += c.length; });
      res.on('end', () => resolve(n));
    }).on('error', reject);
  });
}

const sizes = {};
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) sizes[f] = await gzipSize(f);
const total = Object.values(sizes).reduce((a, b) => a + b, 0);
console.log('transfer (gzip):', Object.entries(sizes).map(([k, v]) => `${k} ${(v / 1e6).toFixed(2)} MB`).join(', '),
  `= ${(total / 1e6).toFixed(2)} MB`);

async function frameStats(page, ms) {
  const a = await page.evaluate(() => ({ n: Module.zsFrames.count, t: performance.now() }));
  await sleep(ms);
  const b = await page.evaluate(() => ({ n: Module.zsFrames.count, t: performance.now(),
    work: Module.zsFrames.work.slice(-120) }));
  const interval = (b.t - a.t) / Math.max(1, b.n - a.n);
  const work = b.work.reduce((x, y) => x + y, 0) / Math.max(1, b.work.length);
  return `${interval.toFixed(1)} ms per frame (${(1000 / interval).toFixed(0)} fps), ${work.toFixed(1)} ms of it in the game's tick and draw calls`;
}

const browser = await t.launch({ touch: true });
try {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.goto(url + '?zsargs=' + encodeURIComponent('--trace-events /trace.jsonl'), { waitUntil: 'domcontentloaded' });
  await t.waitFor(page, () => page.evaluate(() => !!(window.Module && Module.zsFrames)), { every: 20 });
  const firstFrame = await page.evaluate(() => Module.zsFrames.first);
  console.log(`first frame: ${(firstFrame / 1000).toFixed(2)} s after navigation`);
  // Taps every 100 ms until one starts the stage.
  const tap = async (type, pts) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: pts });
  let accepted = 0;
  await t.waitFor(page, async () => {
    await tap('touchStart', [{ x: 270, y: 700, id: 0 }]);
    await sleep(60);
    const n = (await t.trace(page)).map((e) => e.name);
    if (n.includes('InitStage')) { accepted = await page.evaluate(() => performance.now()); return true; }
    await tap('touchEnd', []);
    await sleep(40);
    return false;
  }, { timeout: 30000, every: 0 });
  console.log(`first accepted tap: ${(accepted / 1000).toFixed(2)} s after navigation`);
  await tap('touchEnd', []);
  await page.goto(url, { waitUntil: 'load' });
  await t.waitFor(page, () => page.evaluate(() => (window.Module?.zsFrames?.count || 0) > 120));
  console.log('lobby:', await frameStats(page, 5000));
  await page.goto(url + '?zsargs=--autoplay', { waitUntil: 'load' });
  await t.waitFor(page, () => page.evaluate(() => (window.Module?.zsFrames?.count || 0) > 300));
  console.log('level 1 (autoplay):', await frameStats(page, 5000));
} finally {
  await t.close(browser);
  server.close();
}

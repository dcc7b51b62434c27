// Figures of the browser build (a benchmark, not a test), in headless
// Chromium on localhost:
//  - transfer size as served, gzip-compressed;
//  - time to the first frame and to the first accepted tap after navigation;
//  - the work of a frame in the lobby and in level 1, beside the native
//    window's under Xvfb on the same machine. Both draw in software
//    (SwiftShader, llvmpipe), neither waits for a display: each run's
//    --frame-times steps the game 1/60 s a frame, so frame N shows the same
//    scene in both, and times each frame from its tick to its finished
//    drawing.
//
//   node bench/web/bench.mjs [NATIVE_BINARY]    (default build/release/app/zombie-sweep)
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import * as t from '../../tests/web/lib.mjs';

const native = process.argv[2] || path.join(t.root, 'build/release/app/zombie-sweep');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The frames measured: the lobby once it has settled, and level 1 from a
// second after it starts, while its zombies come on.
const LOBBY = { from: 120, to: 720 };
const STAGE = { after: 60, count: 600 };
const FRAMES = 1800;

function gzipSize(url, file) {
  return new Promise((resolve, reject) => {
    http.get(url + file, { headers: { 'Accept-Encoding': 'gzip' } }, (res) => {
      let n = 0;
      res.on('data', (c) => { n += c.length; });
      res.on('end', () => resolve(n));
    }).on('error', reject);
  });
}

// "WORK START" lines -> the mean and median work and the mean interval
// between frame starts over [from, to).
function stats(text, from, to) {
  const rows = text.trim().split('\n').map((l) => l.split(' ').map(Number));
  if (rows.length < to) throw new Error(`only ${rows.length} frames were timed, not ${to}`);
  const work = rows.slice(from, to).map((r) => r[0]);
  const sorted = [...work].sort((a, b) => a - b);
  return {
    mean: work.reduce((a, b) => a + b, 0) / work.length,
    median: sorted[Math.floor(sorted.length / 2)],
    interval: (rows[to - 1][1] - rows[from][1]) / (to - 1 - from),
  };
}
const stageWindow = (events) => {
  const start = events.find((e) => e.name === 'InitStage');
  if (!start) throw new Error('level 1 never started');
  return { from: start.frame + STAGE.after, to: start.frame + STAGE.after + STAGE.count };
};
const show = (s) => `${s.mean.toFixed(2)} ms mean, ${s.median.toFixed(2)} ms median` +
  ` (a frame every ${s.interval.toFixed(2)} ms)`;

async function webFrames(url, args) {
  const browser = await t.launch();
  try {
    const page = await t.open(browser, url, ['--frame-times', '/frames.txt', '--trace-events', '/trace.jsonl',
      '--frames', String(FRAMES), ...args]);
    const read = (f) => page.evaluate((name) => {
      try { return Module.FS.readFile(name, { encoding: 'utf8' }); } catch { return ''; }
    }, f);
    await t.waitFor(page, async () => (await read('/frames.txt')).split('\n').length > FRAMES,
      { timeout: 900000, every: 500, what: `${FRAMES} timed frames` });
    return { frames: await read('/frames.txt'), trace: await t.trace(page) };
  } finally { await t.close(browser); }
}

async function nativeFrames(args) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zs-bench-'));
  // A display of our own: Xvfb picks a free number and writes it back.
  const fd = fs.openSync(path.join(work, 'display'), 'w');
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', fd] });
  try {
    await t.waitFor(null, () => fs.readFileSync(path.join(work, 'display'), 'utf8').includes('\n'),
      { what: 'Xvfb to start' });
    const display = ':' + fs.readFileSync(path.join(work, 'display'), 'utf8').trim();
    execFileSync(native, ['--frame-times', path.join(work, 'frames.txt'),
      '--trace-events', path.join(work, 'trace.jsonl'), '--data-dir', path.join(work, 'data'),
      '--frames', String(FRAMES), ...args],
    { env: { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'pipe'] });
    return {
      frames: fs.readFileSync(path.join(work, 'frames.txt'), 'utf8'),
      trace: fs.readFileSync(path.join(work, 'trace.jsonl'), 'utf8').split('\n').filter(Boolean)
        .map((l) => JSON.parse(l)),
    };
  } finally {
    xvfb.kill();
    fs.closeSync(fd);
    fs.rmSync(work, { recursive: true, force: true });
  }
}

const { server, url } = await t.startServer();
try {
  const sizes = {};
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) sizes[f] = await gzipSize(url, f);
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log('transfer (gzip):', Object.entries(sizes).map(([k, v]) => `${k} ${(v / 1e6).toFixed(2)} MB`).join(', '),
    `= ${(total / 1e6).toFixed(2)} MB`);

  const browser = await t.launch({ touch: true });
  try {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await page.goto(url + '?zsargs=' + encodeURIComponent('--trace-events /trace.jsonl'), { waitUntil: 'domcontentloaded' });
    await t.waitFor(page, () => page.evaluate(() => !!(window.Module && Module.zsFrames)), { every: 20, what: 'a frame' });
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
    }, { every: 0, what: 'a tap that starts the stage' });
    console.log(`first accepted tap: ${(accepted / 1000).toFixed(2)} s after navigation`);
  } finally { await t.close(browser); }

  // No frame-rate cap in Chromium either, so that neither side waits.
  t.setChromiumFlags(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  const rows = [];
  for (const [name, args, window] of [['lobby', [], () => LOBBY], ['level 1', ['--autoplay'], stageWindow]]) {
    const web = await webFrames(url, args);
    const nat = fs.existsSync(native) ? await nativeFrames(args) : null;
    const w = stats(web.frames, ...Object.values(window(web.trace)));
    const n = nat && stats(nat.frames, ...Object.values(window(nat.trace)));
    console.log(`${name}: browser ${show(w)}` + (n ? `; native ${show(n)}; browser / native ${(w.mean / n.mean).toFixed(2)}` : ''));
    rows.push({ name, web: w, native: n });
  }
  if (!fs.existsSync(native)) console.log(`(no native binary at ${native}: build the release for the comparison)`);
  console.log(JSON.stringify(rows));
} finally {
  server.close();
}

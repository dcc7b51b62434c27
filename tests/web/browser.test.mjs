// The browser build in headless Chromium, driven over the DevTools protocol
// with real input events. Run by tests/web/run (node --test).
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as t from './lib.mjs';

let server, url;
before(async () => ({ server, url } = await t.startServer()));
after(() => server.close());

// A case that hangs fails, with whatever wait it was in, instead of holding
// up the whole run.
const test = (name, fn) => nodeTest(name, { timeout: 600000 }, fn);

const TRACE = ['--trace-events', '/trace.jsonl'];
const names = (events) => events.map((e) => e.name);

// Colour counts of the drawn canvas: [r, g, b] buckets of 32.
async function canvasColours(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const px = g.getImageData(0, 0, copy.width, copy.height).data;
    const counts = {};
    for (let i = 0; i < px.length; i += 16) {
      const k = [px[i] >> 5, px[i + 1] >> 5, px[i + 2] >> 5].join(',');
      counts[k] = (counts[k] || 0) + 1;
    }
    return { counts, samples: px.length / 16 };
  });
}
const share = (colours, pred) =>
  Object.entries(colours.counts).filter(([k]) => pred(k.split(',').map(Number)))
    .reduce((n, [, v]) => n + v, 0) / colours.samples;

async function framesDrawn(page, n) {
  await t.waitFor(page, () => page.evaluate((m) => (window.Module?.zsFrames?.count || 0) >= m, n),
    { timeout: 120000, what: `${n} frames drawn` });
}

// A finger through the DevTools protocol: real touch events, as a phone sends.
async function finger(page) {
  const cdp = await page.createCDPSession();
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })) });
  return {
    down: (x, y) => send('touchStart', [[x, y]]),
    move: (x, y) => send('touchMove', [[x, y]]),
    up: () => send('touchEnd', []),
  };
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The lobby takes presses once it has loaded; until then a press is let go
// and tried again, as a player would.
async function pressUntilStageStarts(page, press, release) {
  await t.waitFor(page, async () => {
    await press();
    await sleep(400);
    if (names(await t.trace(page)).includes('InitStage')) return true;
    await release();
    await sleep(200);
    return false;
  }, { timeout: 120000, every: 0, what: 'a press to start the stage ("InitStage")' });
}

// Another tab in front hides the page, which pauses the game and saves it,
// as switching away on a phone does. It returns once that save has reached
// IndexedDB.
async function hide(page) {
  const copies = () => page.evaluate(() => {
    const s = Module.zsStorage || {};
    return { done: s.copies || 0, idle: !s.busy && !s.again };
  });
  const before = (await copies()).done;
  const other = await page.browser().newPage();
  await other.bringToFront();
  await t.waitFor(page, () => page.evaluate(() => document.visibilityState === 'hidden'),
    { what: 'the page to be hidden' });
  await t.waitFor(page, async () => { const c = await copies(); return c.done > before && c.idle; },
    { what: 'the save to reach IndexedDB' });
  await other.close();
  await page.bringToFront();
}

// The save folder as IndexedDB holds it, changed by hand from a page of the
// same origin where the game is not running.
async function spoilStoredSave(page, url, text) {
  await page.goto(url + 'no-such-page', { waitUntil: 'load' });
  await sleep(500);
  await page.evaluate((contents) => new Promise((done, fail) => {
    const dir = '/home/web_user/.local/share/zombie-sweep';
    const open = indexedDB.open(dir);
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const get = store.get(dir + '/prefs.json');
      get.onsuccess = () => {
        const entry = get.result;
        entry.contents = new TextEncoder().encode(contents);
        entry.timestamp = new Date();
        store.put(entry, dir + '/prefs.json');
      };
      tx.oncomplete = () => done();
      tx.onerror = () => fail(tx.error);
    };
  }), text);
}

// The level counts as won once the stage has ended.
function firstWin(page) {
  return t.waitFor(page, async () => {
    const n = names(await t.trace(page));
    return n.includes('PlayerOnGoal') && n.lastIndexOf('EndStage') > n.indexOf('PlayerOnGoal');
  }, { timeout: 420000, every: 500, what: 'the built-in player to win level 1' });
}

function printSave(page) {
  return page.evaluate(() => Module.FS.readFile('/home/web_user/.local/share/zombie-sweep/prefs.json',
    { encoding: 'utf8' })).then((text) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zs-save-'));
    fs.writeFileSync(path.join(dir, 'prefs.json'), text);
    const out = execFileSync('node', ['--no-experimental-fetch', path.join(t.webDir, 'zombie-sweep-node.js'),
      '--print-save', '--data-dir', dir]).toString();
    fs.rmSync(dir, { recursive: true, force: true });
    return JSON.parse(out);
  });
}

test('the lobby shows with its colours', async () => {
  const browser = await t.launch();
  try {
    const page = await t.open(browser, url);
    await framesDrawn(page, 20);
    // The loading screen comes first; the lobby follows within seconds.
    let colours, grass = 0, orange = 0;
    const lobby = () => grass > 0.2 && orange > 0.005;
    await t.waitFor(page, async () => {
      colours = await canvasColours(page);
      grass = share(colours, ([r, g, b]) => g >= 4 && g > r + 1 && g > b + 1);
      orange = share(colours, ([r, g, b]) => r >= 6 && g >= 3 && g <= 5 && b <= 1);
      return lobby();
    }, { timeout: 120000, every: 300 }).catch(() => {});
    const top = Math.max(...Object.values(colours.counts)) / colours.samples;
    assert.ok(top < 0.9, `one colour covers ${(top * 100).toFixed(0)}% of the canvas`);
    assert.ok(grass > 0.2, `grass covers ${(grass * 100).toFixed(1)}%`);
    assert.ok(orange > 0.005, `the store button's orange covers ${(orange * 100).toFixed(2)}%`);
    await page.screenshot({ path: path.join(os.tmpdir(), 'zs-web-lobby.png') });
  } finally { await t.close(browser); }
});

test('touch starts level 1, walks the character and kills zombies', async () => {
  const browser = await t.launch({ touch: true });
  try {
    const page = await t.open(browser, url, TRACE);
    await framesDrawn(page, 10);
    const f = await finger(page);
    await pressUntilStageStarts(page, () => f.down(270, 700), () => f.up());
    // Hold and drag a little up the screen: the character walks towards the
    // zombies and the guns fire on their own. The picture is taken at the
    // first kill, in the thick of it.
    for (let i = 1; i <= 8; ++i) { await f.move(270, 700 - i * 5); await sleep(30); }
    let events = [];
    await t.waitFor(page, async () => {
      events = await t.trace(page);
      return names(events).includes('EnemyDie');
    }, { timeout: 240000, every: 50, what: 'a zombie to die ("EnemyDie")' });
    const shot = process.env.ZS_WEB_SHOT;
    if (shot) await page.screenshot({ path: shot });
    await f.up();
    const n = names(events);
    assert.ok(n.includes('InitStage'), 'the stage started');
    assert.ok(n.includes('InitSwipe'), 'the finger became the joystick');
    assert.ok(n.includes('EnemyDie'), 'a zombie died');
  } finally { await t.close(browser); }
});

test('the mouse plays too', async () => {
  const browser = await t.launch();
  try {
    const page = await t.open(browser, url, TRACE);
    await framesDrawn(page, 10);
    await page.mouse.move(270, 700);
    await pressUntilStageStarts(page, () => page.mouse.down(), () => page.mouse.up());
    for (let i = 0; i < 10; ++i) { await page.mouse.move(270, 700 - i * 5); await sleep(30); }
    await t.waitFor(page, async () => names(await t.trace(page)).includes('InitSwipe'),
      { timeout: 120000, every: 200, what: '"InitSwipe"' });
    await page.mouse.up();
    await t.waitFor(page, async () => names(await t.trace(page)).includes('EndSwipe'),
      { timeout: 120000, every: 200, what: '"EndSwipe"' });
    assert.ok(names(await t.trace(page)).includes('InitStage'));
  } finally { await t.close(browser); }
});

test('a won stage is saved: the reloaded page starts on level 2 with the coins kept', async () => {
  const browser = await t.launch();
  try {
    // The built-in player wins level 1 whatever its map looks like today.
    const page = await t.open(browser, url, [...TRACE, '--autoplay']);
    await firstWin(page);
    await hide(page);
    const saved = await printSave(page);
    assert.ok(saved.currentLevel >= 2, `saved level ${saved.currentLevel}`);
    assert.ok(saved.currency1 > 0, `saved coins ${saved.currency1}`);
    await page.goto(url, { waitUntil: 'load' });
    await framesDrawn(page, 10);
    const reloaded = await printSave(page);
    assert.equal(reloaded.currentLevel, saved.currentLevel);
    assert.equal(reloaded.currency1, saved.currency1);
    const lines = page.zsConsole.join('\n');
    assert.doesNotMatch(lines, /prefs:.*(bad|not saved)/);
  } finally { await t.close(browser); }
});

test('a corrupt save in IndexedDB is set aside and the backup used', async () => {
  const browser = await t.launch();
  try {
    const page = await t.open(browser, url, [...TRACE, '--autoplay']);
    await firstWin(page);
    await hide(page);
    const saved = await printSave(page);
    await spoilStoredSave(page, url, '{"progress": "AAEA');
    page.zsConsole.length = 0;
    await page.goto(url, { waitUntil: 'load' });
    await framesDrawn(page, 10);
    const lines = page.zsConsole.filter((l) => l.includes('prefs.json'));
    assert.equal(lines.length, 1, lines.join('\n'));
    assert.match(lines[0], /using 'prefs\.json\.bak'/);
    const files = await page.evaluate(() =>
      Module.FS.readdir('/home/web_user/.local/share/zombie-sweep'));
    assert.ok(files.some((f) => f.startsWith('prefs.json.bad-')), files.join(' '));
    // The game goes on from the backup, which it keeps.
    assert.ok(files.includes('prefs.json.bak'), files.join(' '));
    assert.ok(saved.currentLevel >= 2);
  } finally { await t.close(browser); }
});

test('without WebGL2 the page says so', async () => {
  const browser = await t.launch({ webgl: false });
  try {
    const page = await t.open(browser, url);
    const text = await page.$eval('#message', (m) => getComputedStyle(m).display !== 'none' && m.textContent);
    assert.match(text || '', /WebGL2/);
  } finally { await t.close(browser); }
});

test('a content file that fails to download is named on the page', async () => {
  const browser = await t.launch();
  try {
    const page = await browser.newPage();
    await page.setRequestInterception(true);
    page.on('request', (r) => (r.url().endsWith('.data') ? r.respond({ status: 404, body: '' }) : r.continue()));
    await page.goto(url, { waitUntil: 'load' });
    await t.waitFor(page, () => page.$eval('#message', (m) => getComputedStyle(m).display !== 'none'),
      { timeout: 120000, what: 'the message' });
    assert.match(await page.$eval('#message', (m) => m.textContent), /index\.data/);
  } finally { await t.close(browser); }
});

// Shared by the browser tests: a headless Chromium driven over the DevTools
// protocol (puppeteer-core), the build served on localhost, and helpers that
// read the game's own bus trace from the page.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const webDir = process.env.ZS_WEB_DIR || path.join(root, 'build/web');

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/web-bootstrap installs it)');
}

// Every wait is sized for a machine that others load with builds: a limit
// only says when a wait has plainly failed, never how fast the game must be.
export const patience = { launch: 120000, protocol: 300000, navigation: 120000, wait: 60000 };

// The browsers still open, so that whatever way this process ends (a failed
// assertion, an exception, a signal) no Chromium and no profile outlives it.
const open_ = new Set();
function killLeftovers() {
  for (const b of open_) {
    try { b.process()?.kill('SIGKILL'); } catch { /* already gone */ }
    fs.rmSync(b.zsProfile, { recursive: true, force: true });
  }
  open_.clear();
}
process.on('exit', killLeftovers);
for (const sig of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(sig, () => { killLeftovers(); process.exit(128 + os.constants.signals[sig]); });
}

// Chromium's own flags for a benchmark (say, no frame-rate cap).
let extraArgs = [];
export function setChromiumFlags(flags) { extraArgs = flags; }

// A fresh profile each time, so no test sees another's saves. Profiles go
// into the folder tests/web/run makes for the run and removes, so not even a
// killed run leaves one behind.
export async function launch({ webgl = true, width = 540, height = 960, touch = false } = {}) {
  const profile = fs.mkdtempSync(path.join(process.env.ZS_WEB_TMP || os.tmpdir(), 'zs-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // A page behind another tab, or starved of CPU, keeps its timers and frames.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  if (!webgl) args.push('--disable-webgl2', '--disable-3d-apis');
  let browser;
  try {
    // Over a pipe rather than a port: Chromium ends when this process does,
    // however it ends (even killed outright, when no handler runs).
    browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, pipe: true,
      timeout: patience.launch, protocolTimeout: patience.protocol,
      defaultViewport: { width, height, hasTouch: touch, isMobile: touch, deviceScaleFactor: 1 } });
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  browser.zsProfile = profile;
  open_.add(browser);
  return browser;
}

// A browser that does not close in time is killed; its profile goes either way.
export async function close(browser) {
  open_.delete(browser);
  let timer;
  try {
    await Promise.race([browser.close(),
      new Promise((_, fail) => { timer = setTimeout(() => fail(new Error('close timed out')), 30000); })]);
  } catch {
    try { browser.process()?.kill('SIGKILL'); } catch { /* already gone */ }
  } finally {
    clearTimeout(timer);
    fs.rmSync(browser.zsProfile, { recursive: true, force: true });
  }
}

export async function startServer(dir = webDir) {
  const server = await serve(dir, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Opens the page; `args` go to the game's command line. Console lines are kept.
export async function open(browser, url, args = []) {
  const page = await browser.newPage();
  page.setDefaultTimeout(patience.navigation);
  page.zsConsole = [];
  page.on('console', (m) => page.zsConsole.push(m.text()));
  page.on('pageerror', (e) => page.zsConsole.push('pageerror: ' + e.message));
  const q = args.length ? '?zsargs=' + encodeURIComponent(args.join(' ')) : '';
  await page.goto(url + q, { waitUntil: 'load' });
  return page;
}

// The bus trace the page's game writes (--trace-events /trace.jsonl).
export async function trace(page, file = '/trace.jsonl') {
  const text = await page.evaluate((f) => {
    try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch { return ''; }
  }, file);
  return text.split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

// Polls a condition of the page until it holds; `what` names it in the error.
export async function waitFor(page, predicate, { timeout = patience.wait, every = 100, what = 'a condition' } = {}) {
  const start = Date.now();
  for (;;) {
    const v = await predicate();
    if (v) return v;
    if (Date.now() - start > timeout) throw new Error(`timed out after ${timeout / 1000} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, every));
  }
}

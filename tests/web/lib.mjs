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

// A fresh profile each time, so no test sees another's saves.
export async function launch({ webgl = true, width = 540, height = 960, touch = false } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zs-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  if (!webgl) args.push('--disable-webgl2', '--disable-3d-apis');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    defaultViewport: { width, height, hasTouch: touch, isMobile: touch, deviceScaleFactor: 1 } });
  browser.zsProfile = profile;
  return browser;
}

export async function close(browser) {
  await browser.close();
  fs.rmSync(browser.zsProfile, { recursive: true, force: true });
}

export async function startServer(dir = webDir) {
  const server = await serve(dir, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Opens the page; `args` go to the game's command line. Console lines are kept.
export async function open(browser, url, args = []) {
  const page = await browser.newPage();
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

export async function waitFor(page, predicate, { timeout = 30000, every = 100 } = {}) {
  const start = Date.now();
  for (;;) {
    const v = await predicate();
    if (v) return v;
    if (Date.now() - start > timeout) throw new Error('timed out waiting');
    await new Promise((r) => setTimeout(r, every));
  }
}

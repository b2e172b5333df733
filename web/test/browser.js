// What the browser test and the measurements share: the page served from web/dist/, Debian's
// Chromium (or the one PARKLINE_CHROMIUM names) started headless with SwiftShader's WebGL, and
// small helpers over the page's window.parkline hook (web/index.html, WebPlatform.h).
import { existsSync } from "node:fs";
import { after, before } from "node:test";
import { delimiter, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./server.js";

export const webDir = join(dirname(fileURLToPath(import.meta.url)), "..");
// PARKLINE_WEB_DIST points at another build (to compare builds); web/dist/ by default.
export const distDir = process.env.PARKLINE_WEB_DIST || join(webDir, "dist");

// The phone the figures and the screenshot speak of: 390 x 844 CSS pixels.
export const PHONE = { width: 390, height: 844 };

export function findChromium() {
  if (process.env.PARKLINE_CHROMIUM) return process.env.PARKLINE_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome"])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error("no Chromium on PATH (Debian: apt-get install chromium), or set PARKLINE_CHROMIUM");
}

// Playwright gives every launch a fresh, empty profile and passes --no-sandbox itself. The
// networking switches keep Chromium from calling home, which a closed network refuses.
export async function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    args: [
      "--use-gl=swiftshader",
      "--enable-unsafe-swiftshader",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-quic",
      "--no-first-run",
    ],
  });
}

export async function serveDist(dir = distDir, options = {}) {
  if (!existsSync(join(dir, "build.json")))
    throw new Error(`${dir} has no build: run web/build.sh first`);
  return serve(dir, options);
}

// One server of web/dist/ and one browser for a whole test file: started before its first test,
// closed after its last. Its `server` and `browser` are set once the file's tests run.
export function servedBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await serveDist();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

// A page on a phone-sized touch screen; console errors and page errors are collected.
export async function phonePage(browser, { deviceScaleFactor = 1 } = {}) {
  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e && e.message || e)));
  return { context, page };
}

export function state(page) {
  return page.evaluate(() => window.parkline.state());
}

// Resolves once fn(state) is true; the message (and the last state) tell what never came.
export async function until(page, what, fn, { timeout = 30000, arg } = {}) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    const stopped = await page.evaluate(() => window.parkline && window.parkline.stopped);
    if (stopped) throw new Error(`the game stopped while waiting for ${what}: ${stopped}`);
    last = await page.evaluate(() => window.parkline && window.parkline.state ? window.parkline.state() : null);
    if (last && fn(last, arg)) return last;
    if (Date.now() > end) {
      const brief = last && { level: last.level, state: last.state, selected: last.selected, cars: last.cars, panels: last.panels, log: last.log.slice(-10) };
      throw new Error(`timed out after ${timeout} ms waiting for ${what}; last state: ${JSON.stringify(brief)}`);
    }
    await page.waitForTimeout(50);
  }
}

// Waits for the first frame that takes a tap ("Main" has set its cars up).
export async function ready(page, timeout = 60000) {
  await page.waitForFunction(() => (window.parkline && window.parkline.readyAt) || (window.parkline && window.parkline.stopped), null, { timeout });
  const stopped = await page.evaluate(() => window.parkline.stopped);
  if (stopped) throw new Error(`the game stopped: ${stopped}`);
}

// A finger's tap at a point the hook gives (client CSS pixels).
export async function tapAt(page, point, what) {
  if (!point) throw new Error(`no screen point for ${what}`);
  await page.touchscreen.tap(point.x, point.y);
}

// The start menu, when it shows, is left the way a player leaves it: a tap on Play.
export async function startPlaying(page) {
  const s = await state(page);
  if (s.panels.menu !== true) return;
  await tapAt(page, await page.evaluate(() => window.parkline.uiPoint("Play")), "the Play button");
  await until(page, "the start menu to go", (st) => st.panels.menu !== true, { timeout: 10000 });
}

// The moves of level 1 (car index, target cell): the same moves the headless playthrough test
// makes (tests/game/LevelFilePlaythroughTest.cpp).
export const LEVEL1 = [
  { car: 1, cell: [2, 3] },
  { car: 0, cell: [0, 3] },
];

export async function playMove(page, { car, cell }) {
  await tapAt(page, await page.evaluate((i) => window.parkline.carPoint(i), car), `car ${car}`);
  await until(page, `car ${car} to be selected`, (s) => s.selected === car, { timeout: 10000 });
  await tapAt(page, await page.evaluate(([x, z]) => window.parkline.cellPoint(x, z), cell), `cell ${cell}`);
  // Parked and still; the last car's parking may already have moved the game on.
  const level = (await state(page)).level;
  await until(page, `car ${car} to park`, (s) =>
    s.level !== level || s.state === "LevelCompleted" ||
    (s.cars[car] && s.cars[car].placed && s.cars.every((c) => c.movingState === "Idle")), { timeout: 30000 });
}

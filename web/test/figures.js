// The web build's figures for docs/performance.md, measured in headless Chromium (SwiftShader
// WebGL) against web/dist/ served on 127.0.0.1 as a host without brotli serves it (the .gz files
// web/build.sh made, zopfli's):
//   - bytes transferred for a first visit (every request of a fresh profile, gzip as served),
//     what gzip -9 on the fly would have sent instead, and what brotli makes of the same files
//     (the .br files, as a host that offers brotli sends them);
//   - what the service worker keeps for offline play (the build's cache, decoded bytes);
//   - navigation -> first frame, and -> first frame that takes a tap (median of the visits),
//     for a first visit and for the repeat visit that follows it (served by the worker);
//   - frame time on level 25: the interval between frames and the main thread's work per
//     frame, median and 95th percentile, at device scale 1, at 3 with the drawing buffer's
//     cap of 2 (the default), and at 3 without it (?maxratio=3), with the render scale at the end.
// With --screenshot FILE it also saves the phone-sized page (390 x 844, device scale 3) showing
// level 1, past the start menu.
//
//   node web/test/figures.js [--visits N] [--seconds S] [--screenshot docs/screenshots/web-level1.png]
import { readFile, writeFile } from "node:fs/promises";
import { cpus } from "node:os";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { PHONE, distDir, launch, phonePage, ready, serveDist, startPlaying } from "./browser.js";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const visits = Number(option("--visits", 5));
const seconds = Number(option("--seconds", 10));
const screenshot = option("--screenshot", "");

const median = (xs) => quantile(xs, 0.5);
function quantile(xs, q) {
  const s = [...xs].sort((a, b) => a - b);
  if (!s.length) return NaN;
  const i = (s.length - 1) * q;
  const lo = Math.floor(i), hi = Math.ceil(i);
  return s[lo] + (s[hi] - s[lo]) * (i - lo);
}
const ms = (x) => `${x.toFixed(1)} ms`;

const server = await serveDist(undefined, { codings: ["gzip"] });
const browser = await launch();
const out = { chromium: browser.version(), cpu: `${cpus().length} × ${cpus()[0]?.model || "?"}`, visits: [], repeats: [], cached: [], frames: [] };
const visitTimes = (page) => page.evaluate(() => {
  const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
  return {
    firstFrame: window.parkline.firstFrameAt,
    ready: window.parkline.readyAt,
    sdkReady: window.parkline.sdkReadyAt,
    transfer: entries.reduce((n, e) => n + e.transferSize, 0),
    files: entries.map((e) => ({ name: new URL(e.name).pathname, transfer: e.transferSize, body: e.encodedBodySize, decoded: e.decodedBodySize })),
  };
});

try {
  // ---- first visits
  for (let i = 0; i < visits; ++i) {
    const { context, page } = await phonePage(browser, { deviceScaleFactor: 3 });
    await page.goto(server.url);
    await ready(page, 60000);
    out.visits.push(await visitTimes(page));
    // Once the worker keeps the build, the repeat visit.
    const { id } = JSON.parse(await readFile(join(distDir, "build.json"), "utf8"));
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000 });
    out.cached.push(await page.evaluate(async (want) => {
      const cache = await caches.open("parkline-" + want);
      let n = 0;
      for (const r of await cache.keys()) n += (await (await cache.match(r)).arrayBuffer()).byteLength;
      return n;
    }, id));
    await page.reload();
    await ready(page, 60000);
    out.repeats.push(await visitTimes(page));
    await context.close();
  }

  // ---- frame time on level 25
  for (const { scale, query, label } of [
    { scale: 1, query: "", label: "1" },
    { scale: 3, query: "", label: "3, buffer capped at 2" },
    { scale: 3, query: "?maxratio=3", label: "3, no cap" },
  ]) {
    const { context, page } = await phonePage(browser, { deviceScaleFactor: scale });
    await context.addInitScript(() => {
      if (!localStorage.getItem("parkline.prefs"))
        localStorage.setItem("parkline.prefs", JSON.stringify({ version: 1, entries: { Level: { i: 25 } } }));
    });
    await page.goto(server.url + query);
    await ready(page, 60000);
    await page.waitForTimeout(1000);  // past the level's first moments
    const f = await page.evaluate(async (secs) => {
      const p = window.parkline;
      const startFrames = p.frames;
      const intervals = [];
      let last = performance.now();
      await new Promise((done) => {
        const end = last + secs * 1000;
        (function tick(now) {
          intervals.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(tick);
          else done();
        })(last);
      });
      const frames = p.frames - startFrames;
      const c = document.getElementById("canvas");
      return { intervals: intervals.slice(1), work: p.frameWork.slice(-Math.min(frames, p.frameWork.length)), frames, level: p.state().level, cars: p.state().cars.length, buffer: [c.width, c.height], renderScale: p.renderScale };
    }, seconds);
    out.frames.push({ scale, label, ...f });
    await context.close();
  }

  if (screenshot) {
    const { context, page } = await phonePage(browser, { deviceScaleFactor: 3 });
    await page.goto(server.url);
    await ready(page, 60000);
    await startPlaying(page);  // past the start menu, as a player sees level 1
    await page.waitForTimeout(1500);  // the level's entry moves settle
    await page.screenshot({ path: screenshot });
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

// ---- report
const first = out.visits[0];
console.log(`Chromium ${out.chromium}, headless, SwiftShader WebGL 2; ${out.cpu}`);
console.log(`Phone viewport ${PHONE.width} × ${PHONE.height} CSS px; ${visits} first visits, device scale 3.\n`);
// Each file's body three ways: as sent (the build's .gz), gzip -9 made on the fly (a host that
// compresses as it sends), brotli (the build's .br, quality 11).
const readOr = async (path, fallback) => { try { return await readFile(path); } catch (e) { return fallback; } };
let brotli = 0, onTheFly = first.transfer;
const rows = [];
for (const f of first.files) {
  const name = f.name === "/" ? "index.html" : f.name.slice(1);
  const body = await readOr(join(distDir, name), null);
  if (!body) { rows.push(`| ${f.name} | ${f.transfer} | | | ${f.decoded} |`); continue; }  // not a file of the build
  const gz9 = gzipSync(body, { level: 9 }).length;
  const br = (await readOr(join(distDir, name + ".br"), null))?.length ??
    brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  onTheFly += gz9 - f.body;
  brotli += br;
  rows.push(`| ${f.name} | ${f.transfer} | ${gz9} | ${br} | ${f.decoded} |`);
}
out.brotli = brotli;
out.gzipOnTheFly = onTheFly;
console.log("| file | transferred (the build's .gz) | gzip -9 on the fly (body) | brotli (body) | decoded |");
console.log("|---|---:|---:|---:|---:|");
for (const r of rows) console.log(r);
console.log(`| **first visit, all requests** | **${first.transfer}** | ${onTheFly} (with the same headers) | ${brotli} (bodies only) | |\n`);
console.log(`The service worker keeps ${median(out.cached)} bytes (decoded).\n`);
console.log("| from navigation to | median | min | max |");
console.log("|---|---:|---:|---:|");
for (const [visit, list] of [["first visit", out.visits], ["repeat visit", out.repeats]])
  for (const [name, key] of [["first frame", "firstFrame"], ["first frame that takes a tap", "ready"]]) {
    const xs = list.map((v) => v[key]);
    console.log(`| ${visit}: ${name} | ${ms(median(xs))} | ${ms(Math.min(...xs))} | ${ms(Math.max(...xs))} |`);
  }
// The split of the time to the first frame that takes a tap: the publishing SDK stand-in's
// wait (0.2 s of frames by design) and what follows its ready.
for (const [visit, list] of [["first visit", out.visits], ["repeat visit", out.repeats]])
  console.log(`${visit}: first frame to the SDK's ready ${ms(median(list.map((v) => v.sdkReady - v.firstFrame)))}, ` +
    `the SDK's ready to the first frame that takes a tap ${ms(median(list.map((v) => v.ready - v.sdkReady)))} (medians)`);
console.log(`repeat visit transferred: ${median(out.repeats.map((v) => v.transfer))} bytes`);
console.log("\n| level 25, device scale | buffer | render scale at the end | frames | interval median | interval p95 | work median | work p95 |");
console.log("|---|---|---:|---:|---:|---:|---:|---:|");
for (const f of out.frames)
  console.log(`| ${f.label} (level ${f.level}, ${f.cars} cars) | ${f.buffer.join(" × ")} | ${Number(f.renderScale).toFixed(2)} | ${f.frames} in ${seconds} s | ${ms(median(f.intervals))} | ${ms(quantile(f.intervals, 0.95))} | ${ms(median(f.work))} | ${ms(quantile(f.work, 0.95))} |`);
if (screenshot) console.log(`\nscreenshot: ${screenshot}`);
if (process.env.PARKLINE_FIGURES_JSON) await writeFile(process.env.PARKLINE_FIGURES_JSON, JSON.stringify(out, null, 2));

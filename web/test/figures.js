// The web build's figures for docs/performance.md, measured in headless Chromium (SwiftShader
// WebGL) against web/dist/ served on 127.0.0.1 with gzip:
//   - bytes transferred for a first visit (every request of a fresh profile, gzip as served);
//   - navigation -> first frame, and -> first frame that takes a tap (median of the visits);
//   - frame time on level 25: the interval between frames and the main thread's work per
//     frame, median and 95th percentile, at device scale 1 and 3.
// With --screenshot FILE it also saves the phone-sized page (390 x 844, device scale 3) showing
// level 1, past the start menu.
//
//   node web/test/figures.js [--visits N] [--seconds S] [--screenshot docs/screenshots/web-level1.png]
import { writeFile } from "node:fs/promises";
import { cpus } from "node:os";
import { PHONE, launch, phonePage, ready, serveDist, startPlaying } from "./browser.js";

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

const server = await serveDist();
const browser = await launch();
const out = { chromium: browser.version(), cpu: `${cpus().length} × ${cpus()[0]?.model || "?"}`, visits: [], frames: [] };

try {
  // ---- first visits
  for (let i = 0; i < visits; ++i) {
    const { context, page } = await phonePage(browser, { deviceScaleFactor: 3 });
    await page.goto(server.url);
    await ready(page, 60000);
    const v = await page.evaluate(() => {
      const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
      return {
        firstFrame: window.parkline.firstFrameAt,
        ready: window.parkline.readyAt,
        transfer: entries.reduce((n, e) => n + e.transferSize, 0),
        files: entries.map((e) => ({ name: new URL(e.name).pathname, transfer: e.transferSize, body: e.encodedBodySize, decoded: e.decodedBodySize })),
      };
    });
    out.visits.push(v);
    await context.close();
  }

  // ---- frame time on level 25
  for (const scale of [1, 3]) {
    const { context, page } = await phonePage(browser, { deviceScaleFactor: scale });
    await context.addInitScript(() => {
      if (!localStorage.getItem("parkline.prefs"))
        localStorage.setItem("parkline.prefs", JSON.stringify({ version: 1, entries: { Level: { i: 25 } } }));
    });
    await page.goto(server.url);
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
      return { intervals: intervals.slice(1), work: p.frameWork.slice(-Math.min(frames, p.frameWork.length)), frames, level: p.state().level, cars: p.state().cars.length };
    }, seconds);
    out.frames.push({ scale, ...f });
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
console.log("| file | transferred (gzip) | decoded |");
console.log("|---|---:|---:|");
for (const f of first.files) console.log(`| ${f.name} | ${f.transfer} | ${f.decoded} |`);
console.log(`| **first visit, all requests** | **${first.transfer}** | |\n`);
console.log("| from navigation to | median | min | max |");
console.log("|---|---:|---:|---:|");
for (const [name, key] of [["first frame", "firstFrame"], ["first frame that takes a tap", "ready"]]) {
  const xs = out.visits.map((v) => v[key]);
  console.log(`| ${name} | ${ms(median(xs))} | ${ms(Math.min(...xs))} | ${ms(Math.max(...xs))} |`);
}
console.log("\n| level 25, device scale | frames | interval median | interval p95 | work median | work p95 |");
console.log("|---|---:|---:|---:|---:|---:|");
for (const f of out.frames)
  console.log(`| ${f.scale} (level ${f.level}, ${f.cars} cars) | ${f.frames} in ${seconds} s | ${ms(median(f.intervals))} | ${ms(quantile(f.intervals, 0.95))} | ${ms(median(f.work))} | ${ms(quantile(f.work, 0.95))} |`);
if (screenshot) console.log(`\nscreenshot: ${screenshot}`);
if (process.env.PARKLINE_FIGURES_JSON) await writeFile(process.env.PARKLINE_FIGURES_JSON, JSON.stringify(out, null, 2));

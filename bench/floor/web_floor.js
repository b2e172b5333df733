// Measures the web floor (bench/floor/web_floor.cpp, built by web/build.sh into
// build-web/floor/): per first visit in a fresh profile, the bytes transferred from a host
// without brotli, as web/test/figures.js measures the game (the .gz files web/build.sh made
// next to the floor's, or gzip -9 on the fly), brotli of the same files, and navigation to the
// first frame, on the same phone-sized page and headless Chromium as web/test/figures.js.
//
//   node bench/floor/web_floor.js DIR [--visits N]     prints one JSON line
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, gzipSync, constants } from "node:zlib";
import { launch, phonePage } from "../../web/test/browser.js";
import { serve } from "../../web/test/server.js";

const args = process.argv.slice(2);
const dir = args[0];
const i = args.indexOf("--visits");
const visits = i >= 0 ? Number(args[i + 1]) : 5;
if (!dir) {
  console.error("usage: node bench/floor/web_floor.js DIR [--visits N]");
  process.exit(2);
}

const server = await serve(dir, { codings: ["gzip"] });
const browser = await launch();
const out = { visits: [] };
try {
  for (let v = 0; v < visits; ++v) {
    const { context, page } = await phonePage(browser, { deviceScaleFactor: 3 });
    await page.goto(server.url);
    await page.waitForFunction(() => window.parkline && window.parkline.firstFrameAt, null, { timeout: 60000 });
    out.visits.push(await page.evaluate(() => {
      const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
      return { firstFrame: window.parkline.firstFrameAt, transfer: entries.reduce((n, e) => n + e.transferSize, 0) };
    }));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
// Brotli is what a host that offers it would send; the test server sends gzip.
out.gzip = 0;
out.brotli = 0;
for (const f of readdirSync(dir)) {
  if (/\.(gz|br)$/.test(f)) continue;
  const body = readFileSync(join(dir, f));
  out.gzip += gzipSync(body, { level: 9 }).length;
  out.brotli += brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
console.log(JSON.stringify(out));

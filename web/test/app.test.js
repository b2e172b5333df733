// The web game as an app: installable (manifest, icons, service worker), playable offline once
// visited, and a new deploy taken whole on the next visit without files of two builds mixed.
//
// Run: web/test/run.sh, after web/build.sh.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pack } from "../pack.mjs";
import { LEVEL1, distDir, launch, phonePage, playMove, ready, serveDist, startPlaying, state } from "./browser.js";

let browser, work;

before(async () => {
  browser = await launch();
  work = await mkdtemp(join(tmpdir(), "parkline-app-"));
});

after(async () => {
  await browser?.close();
  if (work) await rm(work, { recursive: true, force: true });
});

// A second build: web/dist's files under their plain names, parkline.js changed by a comment,
// packed again. Its files all get new names and the build a new id.
async function changedBuild() {
  const { files } = JSON.parse(await readFile(join(distDir, "build.json"), "utf8"));
  const built = join(work, "built");
  for (const [plain, { url }] of Object.entries(files))
    if (plain !== "manifest.webmanifest") await cp(join(distDir, url), join(built, plain));
  await writeFile(join(built, "parkline.js"), (await readFile(join(built, "parkline.js"), "utf8")) + "\n// another build\n");
  const out = join(work, "dist-b");
  return { ...(await pack(built, out)), dir: out };
}

// PNG width and height from the IHDR chunk.
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

// Resolves once the worker controls the page and its build's cache is the only one.
async function offlineReady(page, id, timeout = 30000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await page.evaluate(async () => ({
      controlled: !!navigator.serviceWorker.controller,
      caches: (await caches.keys()).filter((k) => k.startsWith("parkline-")),
    }));
    if (last.controlled && last.caches.length === 1 && last.caches[0] === "parkline-" + id) return;
    if (Date.now() > end) throw new Error(`build ${id} was not made ready offline: ${JSON.stringify(last)}`);
    await page.waitForTimeout(100);
  }
}

// The build's files the page asked for (by content name), and whether any is not of `files`.
async function loadedFiles(page) {
  return page.evaluate(() => performance.getEntriesByType("resource")
    .map((e) => new URL(e.name).pathname.slice(1))
    .filter((n) => /\.[0-9a-f]{16}\./.test(n)));
}

test("installable: a manifest with our icons, and a service worker Chromium accepts", { timeout: 90000 }, async () => {
  const server = await serveDist();
  const { context, page } = await phonePage(browser);
  try {
    await page.goto(server.url);
    await ready(page);
    const { id } = JSON.parse(await readFile(join(distDir, "build.json"), "utf8"));
    await offlineReady(page, id);
    const href = await page.getAttribute("link[rel=manifest]", "href");
    const manifest = await (await page.request.get(new URL(href, server.url).href)).json();
    assert.equal(manifest.name, "Parkline");
    assert.equal(manifest.short_name, "Parkline");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "portrait");
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    const sizes = [];
    for (const icon of manifest.icons) {
      const bytes = await (await page.request.get(new URL(icon.src, server.url).href)).body();
      const [w, h] = pngSize(bytes);
      assert.equal(icon.sizes, `${w}x${h}`, `${icon.src} is ${w} x ${h}`);
      sizes.push(w);
    }
    assert.deepEqual(sizes.sort((a, b) => a - b), [192, 512]);
    // Chromium's own verdict on installing (manifest, icons, a worker that serves offline).
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    // Playwright's profiles are off the record, where Chromium never offers to install.
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.close();
  }
});

test("a deploy is taken whole on the next visit; once visited, the game starts and plays with the host down", { timeout: 120000 }, async () => {
  const server = await serveDist();
  const { id: idA, files: filesA } = JSON.parse(await readFile(join(distDir, "build.json"), "utf8"));
  const { context, page } = await phonePage(browser);
  try {
    await page.goto(server.url);
    await ready(page);
    await offlineReady(page, idA);
    const cached = await page.evaluate(async (want) => {
      const cache = await caches.open("parkline-" + want);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    }, idA);
    for (const { url } of Object.values(filesA)) assert.ok(cached.includes("/" + url), `${url} is not cached: ${cached}`);
    assert.ok(cached.includes("/"), "the page is not cached");

    // A new build goes up at the same address: the next visit runs it, every file of it.
    const b = await changedBuild();
    assert.notEqual(b.id, idA);
    server.root = b.dir;
    await page.reload();
    await ready(page);
    assert.equal(await page.evaluate(() => window.parkline.build), b.id);
    const urlsB = new Set(Object.values(b.files).map((f) => f.url));
    const loaded = await loadedFiles(page);
    assert.ok(loaded.includes(b.files["parkline.wasm"].url) && loaded.includes(b.files["parkline.js"].url), `loaded ${loaded}`);
    assert.deepEqual(loaded.filter((n) => !urlsB.has(n)), [], "files of the old build were loaded");
    // Its worker takes over, and the old build's cache goes in the same step.
    await offlineReady(page, b.id);

    // The host goes down: a reload still starts the game, the new build, and it plays.
    await server.close();
    await page.reload();
    await ready(page);
    assert.equal(await page.evaluate(() => window.parkline.build), b.id);
    await startPlaying(page);
    await playMove(page, LEVEL1[0]);
    assert.equal((await state(page)).cars[LEVEL1[0].car].placed, true);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.close();
  }
});

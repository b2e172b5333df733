// The web build in a real browser: Debian's Chromium, headless with SwiftShader's WebGL 2,
// against web/dist/ served on 127.0.0.1. A phone-sized touch screen plays level 1 with real
// touch events on the canvas, at the points the page's test hook gives for cars and cells;
// then the page is reloaded and the progress must still be there. The sound starts with the
// first tap.
//
// Run: web/test/run.sh (installs playwright-core from the lock file), after web/build.sh.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { LEVEL1, PHONE, distDir, phonePage, playMove, ready, servedBrowser, startPlaying, state, tapAt, until, webDir } from "./browser.js";

const shared = servedBrowser();

test("level 1 is played by touch, and the progress outlives a reload", { timeout: 120000 }, async () => {
  const { context, page } = await phonePage(shared.browser);
  // Every navigator.vibrate call, to see the haptics reach the browser.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => (window.vibrations.push(pattern), true);
  });

  // What the loading screen showed: its share after each change, and the frames drawn when
  // it went.
  await context.addInitScript(() => {
    window.loadingSeen = { shares: [], goneAtFrame: null };
    document.addEventListener("DOMContentLoaded", () => {
      const loading = document.getElementById("loading");
      new MutationObserver(() => {
        window.loadingSeen.shares.push(Number(loading.getAttribute("aria-valuenow")));
        if (loading.hidden && window.loadingSeen.goneAtFrame === null)
          window.loadingSeen.goneAtFrame = window.parkline ? window.parkline.frames : -1;
      }).observe(loading, { attributes: true });
    });
  });
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push({ type: m.type(), text: m.text() }));

  // The loading screen stands until the first frame, then goes. The code is held back a
  // moment so that the page is seen before it, with the size of what is coming, and comes at
  // a phone network's pace (4 Mbit/s) so that the bar has bytes to count.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 40, downloadThroughput: 500000, uploadThroughput: 500000 });
  let release;
  const held = new Promise((ok) => (release = ok));
  await page.route("**/parkline.*.wasm", async (route) => (await held, route.continue()));
  await page.goto(shared.server.url, { waitUntil: "domcontentloaded" });
  assert.equal(await page.isVisible("#loading"), true);
  // The whole: the wasm's size as the build stamped it on the page.
  const wasmSize = JSON.parse(readFileSync(join(distDir, "build.json"), "utf8")).files["parkline.wasm"].size;
  assert.equal(await page.textContent("#bytes"), `Loading… 0.0 of ${(wasmSize / 1048576).toFixed(1)} MB`);
  release();
  await page.waitForFunction(() => window.parkline && window.parkline.firstFrameAt !== null && window.parkline.frames > 0, null, { timeout: 60000 });
  await page.waitForFunction(() => document.getElementById("loading").hidden);
  await ready(page);
  await page.unroute("**/parkline.*.wasm");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  // The bar moved with the bytes, up to full, and went in the frame that drew the game: no
  // blank canvas in between.
  const seen = await page.evaluate(() => window.loadingSeen);
  assert.ok(seen.shares.some((x) => x > 0 && x < 100), `the bar never stood part way: ${seen.shares}`);
  assert.deepEqual(seen.shares, [...seen.shares].sort((a, b) => a - b), "the bar went back");
  assert.equal(seen.shares.at(-1), 100);
  assert.equal(seen.goneAtFrame, 1, "the loading screen went before or after the first frame");

  // Headless Chromium's WebGL runs on SwiftShader, a renderer on the CPU: the page tells the
  // game, which then draws without multisampling (a GPU keeps 4x).
  const gl = await page.evaluate(() => ({
    software: window.parkline.softwareGl,
    antialias: document.getElementById("canvas").getContext("webgl2").getContextAttributes().antialias,
  }));
  assert.deepEqual(gl, { software: true, antialias: false });

  // The drawing buffer follows the canvas's CSS size and the pixel ratio.
  const size = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, dpr: devicePixelRatio };
  });
  assert.equal(size.w, Math.round(size.cssW * size.dpr));
  assert.equal(size.h, Math.round(size.cssH * size.dpr));
  assert.equal(size.cssW, 390);
  assert.equal(size.cssH, 844);
  // ... and follows the window when it changes.
  await page.setViewportSize({ width: 360, height: 740 });
  await page.waitForFunction(() => document.getElementById("canvas").height === Math.round(740 * devicePixelRatio));
  await page.setViewportSize(PHONE);
  await page.waitForFunction(() => document.getElementById("canvas").height === Math.round(844 * devicePixelRatio));

  let s = await state(page);
  assert.equal(s.level, 1, "a first visit starts at level 1");
  assert.equal(s.coin, 0);
  assert.equal(s.cars.length, 2);

  await startPlaying(page);
  for (const move of LEVEL1) await playMove(page, move);
  // The history has every frame where level, state or a panel changed: the completed level
  // and its panel may last only a moment before the next level comes.
  await until(page, "the level to be completed", (st) => st.prefs.Level === 2);
  await page.waitForFunction(
    () => window.parkline.history.some((h) => h.panels.levelCompleted === true || (h.level === 2 && h.state === "Playing")),
    null, { timeout: 30000 });
  const history = await page.evaluate(() => window.parkline.history);
  const won = history.filter((h) => h.level === 1 && h.state === "LevelCompleted");
  assert.ok(won.length > 0, `level 1 never stood completed: ${JSON.stringify(history)}`);
  if (won[0].panels.levelCompleted === null) {
    // The screen layer has no level-completed panel yet: nothing to see but the state.
    console.log("note: the scene has no level-completed panel; checked the completed state only");
  } else {
    const shown = history.filter((h) => h.panels.levelCompleted === true);
    assert.ok(shown.length > 0, `the level-completed panel never showed: ${JSON.stringify(history)}`);
    assert.ok(shown[0].frame >= won[0].frame, "the panel showed before the level was completed");
  }
  s = await state(page);
  const coins = s.coin;
  assert.ok(coins > 0, "parking earns coins");

  // Touch neither scrolled nor zoomed the page.
  const view = await page.evaluate(() => ({
    scroll: [window.scrollX, window.scrollY],
    scale: window.visualViewport ? window.visualViewport.scale : 1,
    touchAction: getComputedStyle(document.getElementById("canvas")).touchAction,
  }));
  assert.deepEqual(view, { scroll: [0, 0], scale: 1, touchAction: "none" });

  // Written through to localStorage at once: nothing waits for the tab to close.
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("parkline.prefs")));
  assert.equal(stored.entries.Level.i, 2);
  assert.equal(stored.entries.Coin.i, coins);
  const vibrations = await page.evaluate(() => window.vibrations);
  assert.ok(vibrations.includes(10), `a parked car vibrates 10 ms (calls: ${JSON.stringify(vibrations)})`);
  // The game's plain log lines are debug output, not warnings.
  assert.ok(consoleLines.some((l) => l.type === "debug" && l.text === "SUCCESS"), "no SUCCESS line in console.debug");
  assert.deepEqual(consoleLines.filter((l) => (l.type === "warning" || l.type === "error") && !/GL Driver Message/.test(l.text)), []);

  await page.reload();
  await ready(page);
  s = await state(page);
  assert.equal(s.level, 2, "the reload continues at level 2");
  assert.equal(s.coin, coins, "the coins are kept");
  assert.deepEqual(page.errors, []);
  await context.close();
});

// Clicks at 60 Hz, each a press and its release at once (as a script clicks), straight from the
// page's pointer events: every one must be played, in order. They alternate between two cars, so each kept click
// selects the other car: one change of `selected` in the history.
async function clicksAt60Hz(page, points, count) {
  return page.evaluate(async ([points, count]) => {
    const canvas = document.getElementById("canvas");
    const p = window.parkline;
    const from = p.history.length;
    const send = (type, pt) =>
      canvas.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, isPrimary: true, pointerId: 1,
                                                   pointerType: "touch", button: 0, clientX: pt.x, clientY: pt.y }));
    const start = performance.now();
    const at = (ms) => new Promise((ok) => setTimeout(ok, Math.max(0, start + ms - performance.now())));
    for (let i = 0; i < count; ++i) {
      const pt = points[i % points.length];
      await at(i * 1000 / 60);
      send("pointerdown", pt);
      send("pointerup", pt);
    }
    // Every click waits its turn: a frame for its press and one for its release.
    const frames = p.frames;
    while (p.frames < frames + 2 * count + 30) await new Promise((ok) => setTimeout(ok, 20));
    let changes = 0;
    let last = from > 0 ? p.history[from - 1].selected : null;
    for (const h of p.history.slice(from)) {
      if (h.selected !== last) ++changes;
      last = h.selected;
    }
    return changes;
  }, [points, count]);
}

test("taps at 60 Hz are all kept, in order", { timeout: 120000 }, async () => {
  const { context, page } = await phonePage(shared.browser);
  await page.goto(shared.server.url);
  await ready(page);
  await startPlaying(page);
  const cars = await page.evaluate(() => [window.parkline.carPoint(0), window.parkline.carPoint(1)]);
  await tapAt(page, cars[1], "car 1");
  await until(page, "car 1 to be selected", (s) => s.selected === 1, { timeout: 10000 });

  const kept = await clicksAt60Hz(page, cars, 30);
  console.log(`note: ${kept} of 30 clicks at 60 Hz kept`);
  assert.equal(kept, 30);
  assert.equal((await state(page)).selected, 1, "the last click, on car 1, is the last played");
  assert.deepEqual(page.errors, []);
  await context.close();
});

const setHidden = (page, hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

test("a hidden tab runs no frames and its game time stands still; leaving a level opens the pause panel", { timeout: 60000 }, async () => {
  const { context, page } = await phonePage(shared.browser);
  const reports = [];
  page.on("console", (m) => { if (m.text().startsWith('{"event"')) reports.push(m.text()); });
  await page.goto(shared.server.url);
  await ready(page);

  // Under the start menu nothing opens: the menu stays as it was.
  await setHidden(page, true);
  assert.equal(await page.evaluate(() => window.parkline.paused), true);
  const before = await page.evaluate(() => window.parkline.frames);
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.parkline.frames), before, "frames ran while hidden");
  await setHidden(page, false);
  assert.equal(await page.evaluate(() => window.parkline.paused), false);
  await page.waitForFunction((n) => window.parkline.frames > n + 2, before);
  let s = await state(page);
  assert.equal(s.panels.menu, true);
  assert.equal(s.panels.pause, false);

  // In play: coming back, the pause panel stands over the level and the game is paused.
  await startPlaying(page);
  const reported = reports.length;
  await setHidden(page, true);
  await setHidden(page, false);
  s = await until(page, "the pause panel", (st) => st.panels.pause === true && st.state === "Pause", { timeout: 10000 });
  const frames = await page.evaluate(() => window.parkline.frames);
  await page.waitForFunction((n) => window.parkline.frames > n + 10, frames);
  assert.equal((await state(page)).state, "Pause", "the game went on by itself");
  // The player resumes by choice, and the publishing SDK heard nothing of it all.
  await tapAt(page, await page.evaluate(() => window.parkline.uiPoint("Resume")), "the Resume button");
  await until(page, "play again", (st) => st.state === "Playing" && st.panels.pause === false, { timeout: 10000 });
  assert.deepEqual(reports.slice(reported), []);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The page has no file system: the levels and the font are compiled into the module. Every
// level file of content/levels comes up as its file lays it out, and the start logs no error
// (a level refused, or a font that could not be read, would be one).
test("every level of content/levels is in the page as its file gives it, and the start logs no error", { timeout: 240000 }, async () => {
  const dir = join(webDir, "..", "content", "levels");
  const files = readdirSync(dir).filter((f) => /^level\d+\.json$/.test(f)).sort();
  assert.ok(files.length >= 25, `only ${files.length} level files in ${dir}`);
  for (const file of files) {
    const number = Number(file.match(/\d+/)[0]);
    const level = JSON.parse(readFileSync(join(dir, file), "utf8"));
    const { context, page } = await phonePage(shared.browser);
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await context.addInitScript((n) => localStorage.setItem("parkline.prefs", JSON.stringify({ version: 1, entries: { Level: { i: n } } })), number);
    await page.goto(shared.server.url);
    await ready(page);
    const cars = level.cars.length + (level.queue || []).length;
    const s = await until(page, `level ${number} with its ${cars} cars`, (st) => st.level === number && st.cars.length === cars);
    assert.equal(s.spaces.length, level.spaces.length, `${file}: the spaces`);
    assert.deepEqual(errors, [], `${file}: errors on the console`);
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

// Each kind of the game's log reaches the console at its own level.
test("warnings and errors of the game reach console.warn and console.error", { timeout: 60000 }, async () => {
  const cases = [
    { what: "a lost WebGL context", level: "warning", line: /^Web: the WebGL context was lost$/,
      after: () => document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context").loseContext() },
    { what: "a damaged store", level: "error", line: /Prefs: .* is damaged/,
      init: () => localStorage.setItem("parkline.prefs", "{damaged") },
    { what: "a store that cannot be read", level: "error", line: /Prefs: cannot read/,
      init: () => { Storage.prototype.getItem = () => { throw new Error("denied"); }; } },
  ];
  for (const c of cases) {
    const { context, page } = await phonePage(shared.browser);
    const lines = [];
    page.on("console", (m) => lines.push({ type: m.type(), text: m.text() }));
    if (c.init) await context.addInitScript(c.init);
    await page.goto(shared.server.url);
    await ready(page);
    if (c.after) {
      await page.evaluate(c.after);
      await page.waitForFunction(() => window.parkline.stopped);
    }
    const hit = lines.filter((l) => c.line.test(l.text));
    assert.deepEqual(hit.map((l) => l.type), [c.level], `${c.what}: ${JSON.stringify(lines.filter((l) => l.type !== "debug"))}`);
    assert.ok(lines.some((l) => l.type === "debug" && /Quenly ready/.test(l.text)), `${c.what}: the plain start-up line is not debug output`);
    await context.close();
  }
});

test("at device pixel ratio 3 the drawing buffer stops at 2, and long frames lower the scene's render scale", { timeout: 60000 }, async () => {
  const { context, page } = await phonePage(shared.browser, { deviceScaleFactor: 3 });
  await page.goto(shared.server.url);
  await ready(page);
  const buffer = () => page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  assert.deepEqual(await buffer(), [PHONE.width * 2, PHONE.height * 2]);
  // Frames made long by a busy page (45 ms of work in every animation frame): the scene's
  // scale comes down, the drawing buffer (and so the UI) keeps its size.
  await page.evaluate(() => {
    window.busy = true;
    (function spin() {
      const end = performance.now() + 45;
      while (performance.now() < end);
      if (window.busy) requestAnimationFrame(spin);
    })();
  });
  await page.waitForFunction(() => window.parkline.renderScale < 1, null, { timeout: 20000 });
  await page.evaluate(() => (window.busy = false));
  assert.deepEqual(await buffer(), [PHONE.width * 2, PHONE.height * 2]);
  assert.deepEqual(page.errors, []);
  // ?maxratio=3 lifts the cap (to compare).
  await page.goto(shared.server.url + "?maxratio=3");
  await ready(page);
  assert.deepEqual(await buffer(), [PHONE.width * 3, PHONE.height * 3]);
  await context.close();
});

test("turned on its side the page asks to be turned back and pauses; turning back keeps level, selection and pause", { timeout: 60000 }, async () => {
  const { context, page } = await phonePage(shared.browser);
  await page.goto(shared.server.url);
  await ready(page);
  await startPlaying(page);
  const car = LEVEL1[0].car;
  await tapAt(page, await page.evaluate((i) => window.parkline.carPoint(i), car), `car ${car}`);
  await until(page, `car ${car} to be selected`, (st) => st.selected === car, { timeout: 10000 });
  const level = (await state(page)).level;
  assert.equal(await page.isVisible("#turn"), false);

  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await page.waitForSelector("#turn", { state: "visible" });
  assert.match(await page.textContent("#turn"), /Turn your phone upright/);
  let s = await until(page, "the pause panel", (st) => st.panels.pause === true && st.state === "Pause", { timeout: 10000 });
  assert.equal(s.level, level);
  assert.equal(s.selected, car);

  await page.setViewportSize(PHONE);
  await page.waitForSelector("#turn", { state: "hidden" });
  await page.waitForTimeout(300);
  s = await state(page);
  assert.deepEqual([s.level, s.selected, s.state, s.panels.pause], [level, car, "Pause", true]);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the name field opens a real text box for the phone keyboard, with the caret and the limit shown", { timeout: 60000 }, async () => {
  const { context, page } = await phonePage(shared.browser);
  await page.goto(shared.server.url);
  await ready(page);
  const field = await page.evaluate(() => window.parkline.uiPoint("PlayerName"));
  await tapAt(page, field, "the name field");
  // The tap itself focused the page's text box, lying over the field, so a keyboard opens.
  const box = await page.evaluate(() => {
    const input = document.activeElement;
    const r = input.getBoundingClientRect();
    return { id: input.id, type: input.type, label: input.getAttribute("aria-label"), opacity: getComputedStyle(input).opacity,
             x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width };
  });
  assert.deepEqual([box.id, box.type, box.label, box.opacity], ["text-input", "text", "Your name", "0"]);
  assert.ok(Math.abs(box.x - field.x) < 2 && Math.abs(box.y - field.y) < 2 && box.w > 100, `the box is not over the field: ${JSON.stringify(box)}`);
  await page.waitForFunction(() => window.parkline.textEdit !== null);

  // What the keyboard types goes into the field, with the caret at its end.
  await page.keyboard.press("End");
  for (let i = 0; i < 6; ++i) await page.keyboard.press("Backspace");
  await page.keyboard.type("Ann Lee");
  await page.waitForFunction(() => window.parkline.textEdit && window.parkline.textEdit.text === "Ann Lee");
  assert.equal((await page.evaluate(() => window.parkline.textEdit)).caret, 7);
  await page.waitForFunction(() => window.parkline.textEdit.caretShown, null, { timeout: 5000 });  // it blinks
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => window.parkline.textEdit.caret === 6);
  await page.keyboard.press("End");
  // Past the 16 characters the field takes no more and shakes.
  await page.keyboard.type("abcdefghijk");
  await page.waitForFunction(() => window.parkline.textEdit.text.length === 16);
  const full = await page.evaluate(() => window.parkline.textEdit.text);
  assert.equal(full, "Ann Leeabcdefghi");
  await page.keyboard.type("z");
  await page.waitForFunction(() => window.parkline.textEdit.shaking === true, null, { timeout: 5000 });
  assert.equal((await page.evaluate(() => window.parkline.textEdit)).text, full);

  // Enter ends the edit: the box lets go of the focus (the keyboard goes), and Play keeps the name.
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.parkline.textEdit === null && document.activeElement.id !== "text-input");
  await until(page, "the start menu to go", (st) => st.panels.menu !== true, { timeout: 10000 });
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("parkline.prefs")));
  assert.equal(stored.entries.PlayerName.s, full);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("tapping elsewhere ends the name field's edit and the box lets go", { timeout: 60000 }, async () => {
  const { context, page } = await phonePage(shared.browser);
  await page.goto(shared.server.url);
  await ready(page);
  await tapAt(page, await page.evaluate(() => window.parkline.uiPoint("PlayerName")), "the name field");
  await page.waitForFunction(() => window.parkline.textEdit !== null && document.activeElement.id === "text-input");
  await page.keyboard.type("X");
  await page.touchscreen.tap(195, 60);  // the top of the screen, away from every button
  await page.waitForFunction(() => window.parkline.textEdit === null && document.activeElement.id !== "text-input");
  assert.equal((await state(page)).panels.menu, true, "the menu stays");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("without WebGL 2 the page says so instead of loading the game", { timeout: 30000 }, async () => {
  const { context, page } = await phonePage(shared.browser);
  await context.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : get.call(this, kind, ...rest);
    };
  });
  const requests = [];
  page.on("request", (r) => requests.push(new URL(r.url()).pathname));
  await page.goto(shared.server.url);
  const text = await page.textContent("#message");
  assert.match(text, /needs WebGL 2/);
  assert.ok(!requests.some((r) => r.startsWith("/parkline.")), `loaded ${requests}`);
  await context.close();
});

// What reached the speakers: every buffer source started (its buffer's length), and the peak
// of all the samples that went into each context's output, taken by a script processor that
// every node connected to the output also feeds.
function listen() {
  window.started = [];
  window.heard = 0;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.started.push(this.buffer ? this.buffer.duration : null);
    return start.apply(this, args);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to, ...rest) {
    if (to instanceof AudioDestinationNode) {
      const ctx = to.context;
      if (!ctx.tap) {
        ctx.tap = ctx.createScriptProcessor(1024, 1, 1);
        ctx.tap.onaudioprocess = (e) => {
          for (const v of e.inputBuffer.getChannelData(0)) window.heard = Math.max(window.heard, Math.abs(v));
        };
        connect.call(ctx.tap, to);
      }
      connect.call(this, ctx.tap);
    }
    return connect.call(this, to, ...rest);
  };
}

for (const { sound, what } of [
  { sound: true, what: "the sound starts with the first tap and each sound played is heard through Web Audio" },
  { sound: false, what: "with the sound option off the first tap starts the context and nothing is heard" },
]) test(what, { timeout: 60000 }, async () => {
  const { context, page } = await phonePage(shared.browser);
  await context.addInitScript(listen);
  if (!sound)
    await context.addInitScript(() => localStorage.setItem("parkline.prefs", JSON.stringify({ version: 1, entries: { IsSound: { i: 0 } } })));
  await page.goto(shared.server.url);
  await ready(page);
  // As on a phone, the page may not start sound before the player touches it.
  const before = await page.evaluate(() => window.parkline.audioContext && window.parkline.audioContext.state);
  assert.equal(before, "suspended", "the game's audio context waits for a tap");

  await startPlaying(page);
  await tapAt(page, await page.evaluate(() => window.parkline.carPoint(1)), "car 1");
  await until(page, "car 1 to be selected", (s) => s.selected === 1, { timeout: 10000 });
  await page.waitForFunction(() => window.parkline.audioContext.state === "running", null, { timeout: 5000 });

  const s = await state(page);
  const names = s.sounds.map((x) => x.name);
  if (sound) {
    assert.deepEqual(names.slice(-2), ["Button", "CarTap"], `sounds: ${JSON.stringify(s.sounds)}`);
    assert.ok(s.sounds.every((x) => typeof x.t === "number"), "played on the device");
    // One buffer source for each sound, as long as the sound, and the samples reach the output
    // at about the sounds' own level (a tick and a pop at 0.4 and 0.45).
    await page.waitForFunction(() => window.heard > 0.1, null, { timeout: 5000 });
    const started = await page.evaluate(() => window.started);
    assert.equal(started.length, names.length, `source lengths: ${JSON.stringify(started)}`);
    assert.ok(started.every((d) => d > 0 && d < 1), `source lengths: ${JSON.stringify(started)}`);
  } else {
    assert.deepEqual(names, [], "no sound is played");
    // The context runs and its output is listened to for a while: silence.
    const t0 = await page.evaluate(() => window.parkline.audioContext.currentTime);
    await page.waitForFunction((t) => window.parkline.audioContext.currentTime > t + 0.5, t0, { timeout: 5000 });
    assert.deepEqual(await page.evaluate(() => [window.started.length, window.heard]), [0, 0]);
  }
  assert.deepEqual(page.errors, []);
  await context.close();
});

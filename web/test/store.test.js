// The store in a real browser's localStorage, damaged the ways a phone or a person damages it:
// one bad entry costs only itself, a document nested too deep is refused instead of leaving
// the page on "Loading...", and a NUL in the stored text neither cuts the kept copy nor hides
// the damage. Each case is a fresh page whose localStorage is filled before the game starts.
//
// Run: web/test/run.sh, after web/build.sh.
import { test } from "node:test";
import assert from "node:assert/strict";
import { phonePage, ready, servedBrowser, state } from "./browser.js";

const KEY = "parkline.prefs";
const shared = servedBrowser();

// The page started on `stored`; once the game is ready: its state, and localStorage whole.
async function startOn(stored) {
  const { context, page } = await phonePage(shared.browser);
  await context.addInitScript(([key, text]) => {
    if (!sessionStorage.getItem("filled")) {
      localStorage.setItem(key, text);
      sessionStorage.setItem("filled", "1");
    }
  }, [KEY, stored]);
  const from = Math.floor(Date.now() / 1000) * 1000;
  await page.goto(shared.server.url);
  await ready(page);
  const s = await state(page);
  const items = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
  const asides = Object.keys(items).filter((k) => k.startsWith(KEY + ".damaged-"));
  const to = Date.now();
  await context.close();
  assert.deepEqual(page.errors, []);
  // A copy is named after the time it was set aside, in UTC to the second.
  for (const aside of asides) {
    const m = aside.slice(KEY.length).match(/^\.damaged-(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)(\d\d)Z$/);
    assert.ok(m, aside);
    const at = Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]);
    assert.ok(at >= from && at <= to, `${aside}: not between ${new Date(from).toISOString()} and ${new Date(to).toISOString()}`);
  }
  return { s, items, asides };
}

test("one bad entry costs only itself, and the rest is written back at once", { timeout: 90000 }, async () => {
  const stored = '{"version":1,"entries":{"Level":{"i":5},"Coin":{"i":40},"Score":{"f":"x"}}}';
  const { s, items, asides } = await startOn(stored);
  assert.equal(s.level, 5);
  assert.equal(s.coin, 40);
  assert.ok(s.log.some((l) => l.startsWith('[error] Prefs: part of localStorage "parkline.prefs" could not be read: dropped entry "Score"')),
    s.log.join("\n"));
  assert.equal(asides.length, 1);
  assert.equal(items[asides[0]], stored);
  const now = JSON.parse(items[KEY]);
  assert.deepEqual(now.entries.Level, { i: 5 });
  assert.equal(now.entries.Score, undefined);
});

test("a version nested 10,000 deep is set aside and the game starts", { timeout: 90000 }, async () => {
  const stored = '{"version":' + "[".repeat(10000) + "1" + "]".repeat(10000) + ',"entries":{"Level":{"i":5}}}';
  const { s, items, asides } = await startOn(stored);
  assert.equal(s.level, 1);
  assert.ok(s.log.some((l) => l.includes("nested deeper than 64 levels")), s.log.join("\n"));
  assert.equal(asides.length, 1);
  assert.equal(items[asides[0]], stored);
});

test("a NUL in the stored text is damage, and the kept copy is the text whole", { timeout: 90000 }, async () => {
  // Read up to the NUL only, this looked like a sound store and its tail was lost at the next save.
  const stored = '{"version":1,"entries":{"Level":{"i":7}}}\u0000 and a tail \ud800 with a lone surrogate';
  const { s, items, asides } = await startOn(stored);
  assert.equal(s.level, 1);
  assert.ok(s.log.some((l) => l.startsWith('[error] Prefs: localStorage "parkline.prefs" is damaged')), s.log.join("\n"));
  assert.equal(asides.length, 1);
  assert.equal(items[asides[0]].length, stored.length);
  assert.equal(items[asides[0]], stored);
});

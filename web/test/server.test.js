// The test server sends what web/build.sh compressed ahead of time, as a static host with
// gzip_static / brotli_static does, and gzips on the fly only when there is no such file.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtemp, rm, utimes, writeFile } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gunzipSync } from "node:zlib";
import { acceptedEncodings, serve } from "./server.js";

function get(url, acceptEncoding, method = "GET") {
  return new Promise((ok, fail) => {
    const headers = acceptEncoding === undefined ? {} : { "Accept-Encoding": acceptEncoding };
    request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on("error", fail).end();
  });
}

test("Accept-Encoding: the codings allowed, q=0 refusing one", () => {
  for (const [header, want] of [
    ["gzip, deflate, br", ["gzip", "deflate", "br"]],
    ["br;q=1.0, gzip;q=0", ["br"]],
    [" GZIP ;q=0.5", ["gzip"]],
    ["gzip;q=0.0, identity", ["identity"]],
    ["", []],
    [undefined, []],
  ]) assert.deepEqual([...acceptedEncodings(header)].sort(), want.sort(), String(header));
});

test("precompressed files are sent as they are, best coding first; else gzip on the fly", async () => {
  const dir = await mkdtemp(join(tmpdir(), "parkline-server-"));
  const site = await serve(dir);
  try {
    const plain = Buffer.from("let x = 1;\n".repeat(200));
    // Marked bodies, so the test sees which file went out (a real .br would do the same).
    const gz = Buffer.from("the .gz file");
    const br = Buffer.from("the .br file");
    await writeFile(join(dir, "a.0123456789abcdef.js"), plain);
    await writeFile(join(dir, "a.0123456789abcdef.js.gz"), gz);
    await writeFile(join(dir, "a.0123456789abcdef.js.br"), br);
    await writeFile(join(dir, "only-gz.js"), plain);
    await writeFile(join(dir, "only-gz.js.gz"), gz);
    await writeFile(join(dir, "none.js"), plain);
    const url = (name) => site.url + name;

    for (const [name, accept, coding, body] of [
      ["a.0123456789abcdef.js", "gzip, deflate, br", "br", br],
      ["a.0123456789abcdef.js", "gzip, deflate", "gzip", gz],
      ["a.0123456789abcdef.js", "br;q=0, gzip", "gzip", gz],
      ["a.0123456789abcdef.js", undefined, undefined, plain],
      ["a.0123456789abcdef.js", "identity", undefined, plain],
      ["only-gz.js", "gzip, br", "gzip", gz],   // no .br: the .gz
      ["only-gz.js", "br", undefined, plain],   // brotli only, and no .br: plain
    ]) {
      const r = await get(url(name), accept);
      const what = `${name} with ${accept}`;
      assert.equal(r.status, 200, what);
      assert.equal(r.headers["content-encoding"], coding, what);
      assert.deepEqual(r.body, body, what);
      assert.equal(Number(r.headers["content-length"]), body.length, what);
      assert.equal(r.headers["vary"], "Accept-Encoding", what);
      assert.equal(r.headers["content-type"], "text/javascript; charset=utf-8", what);
    }
    // The caching headers stay those of the file itself.
    assert.equal((await get(url("a.0123456789abcdef.js"), "br")).headers["cache-control"], "public, max-age=31536000, immutable");
    assert.equal((await get(url("only-gz.js"), "gzip")).headers["cache-control"], "no-cache");

    // No precompressed file: gzip made on the fly, which decodes to the file.
    const fly = await get(url("none.js"), "gzip, br");
    assert.equal(fly.headers["content-encoding"], "gzip");
    assert.deepEqual(gunzipSync(fly.body), plain);

    // A .gz older than its original (the file changed after the build) is stale: not sent.
    const past = new Date(Date.now() - 60000);
    await utimes(join(dir, "only-gz.js.gz"), past, past);
    const stale = await get(url("only-gz.js"), "gzip");
    assert.equal(stale.headers["content-encoding"], "gzip");
    assert.deepEqual(gunzipSync(stale.body), plain);

    // HEAD: the headers of the GET, no body.
    const head = await get(url("a.0123456789abcdef.js"), "gzip", "HEAD");
    assert.equal(head.headers["content-encoding"], "gzip");
    assert.equal(Number(head.headers["content-length"]), gz.length);
    assert.equal(head.body.length, 0);

    // A missing file is a 404 whatever the browser accepts, and so is one outside the folder.
    assert.equal((await get(url("missing.js"), "gzip, br")).status, 404);
    assert.equal((await get(url("..%2f..%2fetc%2fpasswd"), "gzip")).status, 404);
    // A host that offers gzip only sends the .gz to a browser that would take brotli.
    const gzipOnly = await serve(dir, { codings: ["gzip"] });
    try {
      const r = await get(gzipOnly.url + "a.0123456789abcdef.js", "gzip, deflate, br");
      assert.equal(r.headers["content-encoding"], "gzip");
      assert.deepEqual(r.body, gz);
    } finally {
      await gzipOnly.close();
    }
  } finally {
    await site.close();
    await rm(dir, { recursive: true, force: true });
  }
});

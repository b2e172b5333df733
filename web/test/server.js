// A static file server for the browser test and the measurements: web/dist/ on 127.0.0.1 at a
// free port, compressed as a real host sends it, with the caching headers a real host should send:
// the content-named files (name.<hash>.ext) may be kept for good, the page and the service
// worker are asked for again every time. Fresh browser profiles count a first visit's bytes.
//
// Compression, as nginx's gzip_static and brotli_static or Caddy's `precompressed` do it: when
// the browser accepts brotli and web/build.sh left FILE.br next to FILE, that is sent as it is;
// else FILE.gz (zopfli's) for gzip; else, for gzip, FILE gzipped at -9 on the fly. A compressed
// file older than its original is stale (the original was changed after the build) and is
// passed over. `codings` narrows what the host offers (["gzip"]: a host without brotli).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};
const CONTENT_NAMED = /\.[0-9a-f]{16}\.[a-z]+$/;
// The encodings made ahead of time, in the order they are preferred, with their files' suffixes.
const PRECOMPRESSED = [["br", ".br"], ["gzip", ".gz"]];

// The codings an Accept-Encoding header allows ("gzip, deflate, br", "br;q=1.0, gzip;q=0").
export function acceptedEncodings(header) {
  const ok = new Set();
  for (const part of (header || "").split(",")) {
    const [name, ...params] = part.toLowerCase().split(";").map((p) => p.trim());
    const q = params.find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name);
  }
  return ok;
}

// The precompressed body of `file` for this request, or null.
async function precompressed(file, accepted, modified) {
  for (const [coding, suffix] of PRECOMPRESSED) {
    if (!accepted.has(coding)) continue;
    try {
      if ((await stat(file + suffix)).mtimeMs < modified) continue;
      return { coding, body: await readFile(file + suffix) };
    } catch (e) {
      if (e.code !== "ENOENT") throw e;
    }
  }
  return null;
}

// Resolves once listening; `url` is the root, `close()` stops it (open connections too, as a
// host that went down), `root` may be changed (a deploy).
export async function serve(root, { codings = ["br", "gzip"] } = {}) {
  const zipped = new Map();  // path -> { body, gz }, made again when the file changed
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
      const file = normalize(join(site.root, path.endsWith("/") ? path + "index.html" : path));
      if (!file.startsWith(normalize(site.root) + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      const modified = (await stat(file)).mtimeMs;
      let body = await readFile(file);
      const headers = {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Cache-Control": CONTENT_NAMED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
        "Vary": "Accept-Encoding",  // a cache between must keep each coding apart
      };
      const accepted = acceptedEncodings(req.headers["accept-encoding"]);
      for (const c of accepted) if (!codings.includes(c)) accepted.delete(c);
      const made = await precompressed(file, accepted, modified);
      if (made) {
        body = made.body;
        headers["Content-Encoding"] = made.coding;
      } else if (accepted.has("gzip")) {
        const z = zipped.get(file);
        if (!z || !z.body.equals(body)) zipped.set(file, { body, gz: gzipSync(body, { level: 9 }) });
        body = zipped.get(file).gz;
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    } catch (e) {
      res.writeHead(e.code === "ENOENT" || e.code === "EISDIR" ? 404 : 500, { "Content-Type": "text/plain" });
      res.end(String(e.code || e.message));
    }
  });
  await new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(0, "127.0.0.1", ok);
  });
  const { port } = server.address();
  const site = {
    root,
    port,
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((ok) => {
      server.close(ok);
      server.closeAllConnections();
    }),
  };
  return site;
}

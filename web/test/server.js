// A static file server for the browser test and the measurements: web/dist/ on 127.0.0.1 at a
// free port, gzip when the browser asks for it, and the caching headers a real host should send:
// the content-named files (name.<hash>.ext) may be kept for good, the page and the service
// worker are asked for again every time. Fresh browser profiles count a first visit's bytes.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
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

// Resolves once listening; `url` is the root, `close()` stops it (open connections too, as a
// host that went down), `root` may be changed (a deploy).
export async function serve(root) {
  const zipped = new Map();  // path -> { body, gz }, made again when the file changed
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
      const file = normalize(join(site.root, path.endsWith("/") ? path + "index.html" : path));
      if (!file.startsWith(normalize(site.root) + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      let body = await readFile(file);
      const headers = {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Cache-Control": CONTENT_NAMED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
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

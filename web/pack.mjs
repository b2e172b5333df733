// Packs one build of the web game into a folder to serve (web/build.sh calls it):
//   - every built file (parkline.js, parkline.wasm, any data file, the icons) is named after
//     its content, name.<hash>.ext, so that two builds never share a file name and a host may
//     let browsers keep these files for good;
//   - the manifest (web/manifest.webmanifest) gets the icons' names and a name of its own;
//   - the page (web/index.html) and the service worker (web/sw.js) keep their names and get
//     the build stamped in: its id (a hash over every file of it) and its files; then both are
//     minified (html-minifier-terser for the page with its style and script, terser for the
//     worker): their comments and layout are for people, not for the download.
// The service worker caches exactly these files under "parkline-<id>" (web/sw.js).
//
//   node web/pack.mjs BUILT_DIR OUT_DIR     BUILT_DIR holds the files under their plain names
//
// The folder OUT_DIR is emptied first. build.json there lists the plain names and what they
// became, for the browser test (which packs a changed build from them) and for people.
import { createHash } from "node:crypto";
import { mkdir, readFile, readdir, rm, writeFile } from "node:fs/promises";
import { dirname, extname, join, basename } from "node:path";
import { fileURLToPath } from "node:url";
import { minify as minifyPage } from "html-minifier-terser";
import { minify as minifyScript } from "terser";

const webDir = dirname(fileURLToPath(import.meta.url));
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");
const hashedName = (name, bytes) => {
  const ext = extname(name);
  return `${basename(name, ext)}.${sha256(bytes).slice(0, 16)}${ext}`;
};
// The templates mark where the build goes with this comment; null stands there unstamped.
const STAMP = "/*BUILD*/null";
function stamp(template, what, value) {
  if (!template.includes(STAMP)) throw new Error(`${what} has no ${STAMP} to stamp the build into`);
  return template.replace(STAMP, JSON.stringify(value));
}
const minifiedPage = (html) =>
  minifyPage(html, { collapseWhitespace: true, removeComments: true, minifyCSS: true, minifyJS: true });
const minifiedScript = async (js) => (await minifyScript(js)).code;

export async function pack(builtDir, outDir) {
  const names = (await readdir(builtDir)).filter((n) => !n.startsWith(".")).sort();
  if (!names.includes("parkline.js") || !names.includes("parkline.wasm"))
    throw new Error(`${builtDir} lacks parkline.js or parkline.wasm`);
  const out = new Map();  // served name -> bytes
  const files = {};       // plain name -> { url, size }
  const add = (plain, bytes) => {
    const url = hashedName(plain, bytes);
    out.set(url, bytes);
    files[plain] = { url, size: bytes.length };
    return url;
  };
  for (const n of names) add(n, await readFile(join(builtDir, n)));

  let manifest = await readFile(join(webDir, "manifest.webmanifest"), "utf8");
  for (const n of names) if (n.endsWith(".png")) manifest = manifest.replaceAll(`"${n}"`, `"${files[n].url}"`);
  add("manifest.webmanifest", Buffer.from(manifest));

  const id = sha256(Object.keys(files).sort().map((n) => `${n} ${files[n].url}\n`).join("") +
    await readFile(join(webDir, "index.html"), "utf8") + await readFile(join(webDir, "sw.js"), "utf8")).slice(0, 16);
  const page = Buffer.from(await minifiedPage(stamp(await readFile(join(webDir, "index.html"), "utf8"), "web/index.html", { id, files })));
  out.set("index.html", page);
  // What the worker caches: the page (under the folder's own address) and every file.
  const cached = [{ url: "./", sha256: sha256(page), size: page.length }];
  for (const [url, bytes] of out) if (url !== "index.html") cached.push({ url, sha256: sha256(bytes), size: bytes.length });
  out.set("sw.js", Buffer.from(await minifiedScript(stamp(await readFile(join(webDir, "sw.js"), "utf8"), "web/sw.js", { id, files: cached }))));
  out.set("build.json", Buffer.from(JSON.stringify({ id, files }, null, 2) + "\n"));

  await rm(outDir, { recursive: true, force: true });
  await mkdir(outDir, { recursive: true });
  for (const [url, bytes] of out) await writeFile(join(outDir, url), bytes);
  return { id, files, cached };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [builtDir, outDir] = process.argv.slice(2);
  if (!builtDir || !outDir) {
    console.error("usage: node web/pack.mjs BUILT_DIR OUT_DIR");
    process.exit(2);
  }
  try {
    const { id, cached } = await pack(builtDir, outDir);
    console.log(`build ${id}: ${cached.length} files for the service worker, ${cached.reduce((n, f) => n + f.size, 0)} bytes`);
  } catch (e) {
    console.error(`pack: ${e.message}`);
    process.exit(1);
  }
}

#!/usr/bin/env bash
# Builds the game for the browser into web/dist/: index.html, the service worker sw.js, and the
# build's content-named files (parkline.<hash>.js and .wasm with the levels and font embedded,
# the manifest and the icons, drawn from web/icon.svg); web/pack.mjs names and stamps them. tools/deps.sh installs the Debian packages it needs when run as
# root, otherwise prints the command. Serve web/dist/ over HTTP (README, "In the browser").
#
#   web/build.sh                          optimised build (-Oz, its hot files -O2, LTO) in build-web/
#   PARKLINE_WEB_BUILD=DIR web/build.sh   another build folder
#
# Emscripten runs with NODE_PATH=/usr/share/nodejs (Debian's emscripten finds its node modules
# there); its compiles go through ccache when ccache is installed, and its system libraries come
# prebuilt with the package, so a rebuild after a small change takes seconds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

tools/deps.sh  # every package, emscripten and fonttools among them
web/npm-ci.sh  # the closure compiler the link runs (web/package.json pins it)

export NODE_PATH=/usr/share/nodejs
build="${PARKLINE_WEB_BUILD:-$root/build-web}"
# -Oz for the download; web/Web.cmake gives the files a frame spends its time in -O2 with
# inlining back on (docs/performance.md, "Web build").
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG" >/dev/null
ninja -C "$build" parkline parkline_web_floor  # the floor page: tools/bench.sh --web

# The files under their plain names, then packed into web/dist/ under their content's names.
built="$build/web-files"
rm -rf "$built"
mkdir -p "$built"
cp "$build/parkline.js" "$build/parkline.wasm" "$built/"
[ ! -f "$build/parkline.data" ] || cp "$build/parkline.data" "$built/"
for px in 192 512; do
  rsvg-convert -w "$px" -h "$px" "$root/web/icon.svg" -o "$built/icon-$px.png"
done
dist="$root/web/dist"
node "$root/web/pack.mjs" "$built" "$dist"

# Each file a browser fetches also compressed ahead of time, next to it and with its time, for a
# host that sends such files as they are (web/README.md, "Serving"): FILE.gz by zopfli (gzip's
# format, about 4 per cent smaller than gzip -9) and FILE.br by brotli at quality 11. A file
# that would not shrink (a PNG's brotli) gets none, so a host sends it plain.
precompress() {  # FILE SUFFIX COMMAND...
  local f="$1" out="$1$2"
  shift 2
  "$@" <"$f" >"$out"
  touch -r "$f" "$out"
  [ "$(stat -c %s "$out")" -lt "$(stat -c %s "$f")" ] || rm "$out"
}
pids=()
# The web floor's page too, so that its figure is what the same host would send.
for f in "$dist"/* "$build/floor"/*; do
  [ "$f" != "$dist/build.json" ] || continue
  case "$f" in *.gz|*.br) continue ;; esac
  precompress "$f" .gz zopfli -c /dev/stdin & pids+=($!)
  precompress "$f" .br brotli -q 11 -c & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

size() { if [ -f "$1" ]; then stat -c %s "$1"; else stat -c %s "${1%.*}"; fi; }
total=0 total_gz=0 total_br=0
printf '%-38s %9s %9s %9s %9s\n' "" "bytes" "gzip -9" ".gz" ".br"
for f in index.html sw.js $(cd "$dist" && ls parkline.* manifest.* icon-* | grep -v '\.gz$\|\.br$'); do
  raw=$(stat -c %s "$dist/$f")
  gz9=$(gzip -9 -c "$dist/$f" | wc -c)
  gz=$(size "$dist/$f.gz")
  br=$(size "$dist/$f.br")
  total=$((total + gz9)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
  printf '%-38s %9d %9d %9d %9d\n' "$f" "$raw" "$gz9" "$gz" "$br"
done
printf '%-38s %9s %9d %9d %9d   (a file without its own .gz or .br counted plain)\n' "total" "" "$total" "$total_gz" "$total_br"
echo "web/dist/ is ready: serve it with  python3 -m http.server -d web/dist 8000  and open http://127.0.0.1:8000/"

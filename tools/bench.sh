#!/usr/bin/env bash
# Measures the performance figures and writes docs/performance.md (its table and its desktop and
# headless section; the "## Web build" section below them is kept as it stands, and the table's
# web rows are read from it unless --web measures them afresh).
#
#   tools/bench.sh                  Release build in build-perf/, every benchmark with
#                                   repetitions, start-up and memory runs; writes the doc
#   tools/bench.sh --brief          each benchmark once and short, fewer start-up runs; prints
#                                   the table and writes nothing (CI's report; never fails on a
#                                   time)
#   --build-dir DIR                 use (and build) DIR instead of build-perf/
#   --no-build                      use the binaries in the build dir as they are
#   --web                           also run web/test/figures.js (needs web/dist and Chromium)
#                                   and the web floor, bench/floor/web_floor.js (needs the
#                                   floor page web/build.sh leaves in build-web/floor/, or
#                                   PARKLINE_WEB_FLOOR=DIR)
#
# Every figure stands beside its floor from the same run (bench/floor/): the render floor's
# frame and the window floor's start-up and peak resident set run in the same X server as the
# game's, the web floor's page in the same Chromium.
#   --out FILE                      write the doc there (default docs/performance.md; --brief
#                                   writes only when given --out)
#
# Needs: cmake, ninja, Google Benchmark, xvfb-run (Xvfb), python3. The window figures run under
# xvfb-run with Mesa's software renderer (llvmpipe); without Xvfb they are reported as not measured.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

BRIEF=0
BUILD_DIR=build-perf
BUILD=1
WEB=0
OUT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --brief) BRIEF=1 ;;
    --build-dir) BUILD_DIR="$2"; shift ;;
    --no-build) BUILD=0 ;;
    --web) WEB=1 ;;
    --out) OUT="$2"; shift ;;
    -h|--help) sed -n '2,26p' "$0"; exit 0 ;;
    *) echo "bench.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
if [ "$BRIEF" = 0 ] && [ -z "$OUT" ]; then OUT=docs/performance.md; fi
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac

for tool in python3 cmake ninja; do
  command -v "$tool" >/dev/null || { echo "bench.sh: $tool is missing (tools/deps.sh installs the build tools)" >&2; exit 2; }
done

if [ "$BUILD" = 1 ]; then
  echo "== building (Release) in $BUILD_DIR" >&2
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  targets="parkline parkline_bench parkline_render_floor"
  # The tap test runs in the suite anyway; the full report builds the suite to quote it.
  [ "$BRIEF" = 0 ] && targets="$targets parkline_tests"
  ninja -C "$BUILD_DIR" $targets >&2
fi
[ -x "$BUILD_DIR/parkline_bench" ] || { echo "bench.sh: no $BUILD_DIR/parkline_bench (is Google Benchmark installed?)" >&2; exit 2; }

WORK=$(mktemp -d /tmp/parkline-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

export ROOT BUILD_DIR BRIEF WEB OUT WORK
exec python3 - <<'PY'
import json, os, re, shutil, statistics, subprocess, sys, time

ROOT, BUILD, WORK = os.environ["ROOT"], os.environ["BUILD_DIR"], os.environ["WORK"]
BRIEF, WEB, OUT = os.environ["BRIEF"] == "1", os.environ["WEB"] == "1", os.environ["OUT"]
BENCH, GAME, TESTS = f"{BUILD}/parkline_bench", f"{BUILD}/parkline", f"{BUILD}/parkline_tests"
XVFB = shutil.which("xvfb-run")
XVFB_ARGS = [XVFB, "-a", "-s", "-screen 0 540x960x24 -noreset"] if XVFB else None

def log(*a):
    print(*a, file=sys.stderr, flush=True)

def load():
    try:
        return os.getloadavg()[0]
    except OSError:
        return float("nan")

load_start = load()

# ---------------------------------------------------------------------------------------------
# Google Benchmark runs

FLOOR = f"{BUILD}/parkline_render_floor"
floor_frames = []  # the render floor's per-run median frame (ms), run beside the game's window runs

def bench(filter_, reps, min_time, window=False):
    out = f"{WORK}/bench-{abs(hash(filter_))}.json"
    cmd = [BENCH, f"--benchmark_filter={filter_}", f"--benchmark_out={out}", "--benchmark_out_format=json",
           f"--benchmark_repetitions={reps}", f"--benchmark_min_time={min_time}"]
    log("== " + " ".join(cmd[1:2]) + f" ({reps} repetition(s))")
    if window:
        if not XVFB_ARGS:
            return []
        # The render floor runs in the same X server just before and just after the game's frames.
        fl = f"{WORK}/floor-frames.txt"
        floor = f"{FLOOR} --frames {300 if BRIEF else 1000} >> {fl}" if os.path.exists(FLOOR) else "true"
        script = f'{floor}; "$@"; {floor}'
        subprocess.run(XVFB_ARGS + ["sh", "-c", script, "sh"] + cmd, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL if BRIEF else None, check=False)
        try:
            with open(fl) as f:
                floor_frames.extend(float(m) for m in re.findall(r"frame_p50_ms=([\d.]+)", f.read()))
        except OSError:
            pass
    else:
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL if BRIEF else None, check=False)
    try:
        with open(out) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return []
    return [b for b in data.get("benchmarks", []) if b.get("run_type") == "iteration" and not b.get("error_occurred")]

def by_name(runs):
    groups = {}
    for b in runs:
        groups.setdefault(b["run_name"], []).append(b)
    return groups

def summary(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "n": len(values)}

def to_ms(b, key="real_time"):
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[key] * unit

reps = 1 if BRIEF else 5
min_time = 0.05 if BRIEF else 0.5
# PARKLINE_BENCH_SAVE=FILE keeps this run's measurements; PARKLINE_BENCH_REPLAY=FILE writes the
# report from kept ones instead of measuring (to redo the document's text without a new run).
REPLAY = os.environ.get("PARKLINE_BENCH_REPLAY")
kept = {}
if REPLAY:
    with open(REPLAY) as f:
        kept = json.load(f)
    load_start = kept["load_start"]
headless = kept["headless"] if REPLAY else by_name(bench("^BM_(GameFrame|GameFrameDriving|SetDistance|SetPath|SetDistanceSetPath|StartupFirstFrame|LevelInstantiate|LoadLevel)/?",
                         reps, min_time))
window = kept["window"] if REPLAY else by_name(bench("^BM_(RenderedGameFrame|RenderFrame)", 1 if BRIEF else 3, min_time, window=True))
floor_frames = kept.get("floor_frames", floor_frames)

def runs_of(name, groups):
    # A run's name carries what its registration fixed ("/min_time:2.000/process_time/real_time").
    if name in groups:
        return groups[name]
    for k, v in groups.items():
        if k.startswith(name + "/"):
            return v
    return []

def counter(name, key, groups=headless):
    return summary([b.get(key) for b in runs_of(name, groups)])

def timed(name, groups=headless, key="real_time"):
    return summary([to_ms(b, key) for b in runs_of(name, groups)])

def label(name, groups=headless):
    runs = runs_of(name, groups)
    return runs[0].get("label", "") if runs else ""

# ---------------------------------------------------------------------------------------------
# Processes: start-up to the first frame, peak resident set

def peak_rss(args, env=None, timeout=600):
    """Peak resident set (KB) of one run, from the kernel's accounting of the finished child."""
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    deadline = time.time() + timeout
    while True:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)
        if pid:
            return usage.ru_maxrss, os.waitstatus_to_exitcode(status)
        if time.time() > deadline:
            p.kill()
        time.sleep(0.02)

def desktop_runs():
    """Start-up stamps and the peak RSS of the desktop game on level 25, in one Xvfb session."""
    if not XVFB_ARGS:
        return None
    script = f"{WORK}/desktop.py"
    n = 3 if BRIEF else 10
    with open(script, "w") as f:
        f.write(f"""
import json, os, re, subprocess, time
out = {{"start": [], "main": [], "rss": [], "floor_start": [], "floor_rss": []}}
def stamped(args, env):
    t0 = time.time_ns()
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    err = p.stderr.read()
    pid, status, usage = os.wait4(p.pid, 0)
    stamps = []
    for line in err.decode(errors="replace").splitlines():
        m = re.search(r"frame-stamp scene=(\\S+) frame=\\d+ realtime_ns=(\\d+)", line)
        if m:
            stamps.append((m.group(1), (int(m.group(2)) - t0) / 1e6))
    return stamps, usage.ru_maxrss
for i in range({n}):
    # The window floor: the same number of frames in a bare window, just before the game's run.
    if os.path.exists("{FLOOR}"):
        st, rss = stamped(["{FLOOR}", "--warmup", "{60 if BRIEF else 240}", "--frames", "0"],
                          dict(os.environ, PARKLINE_FRAME_STAMPS="1"))
        out["floor_start"].append(st[0][1] if st else None); out["floor_rss"].append(rss)
    prefs = "{WORK}/desktop-prefs-%d.json" % i
    # The store is set to level 25 beforehand: --set saves (and syncs) it, which a player's
    # start never does, so the timed run starts from a stored game like a returning player's.
    subprocess.run(["{GAME}", "--headless", "--frames", "1", "--prefs", prefs, "--set", "Level=25"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    st, rss = stamped(["{GAME}", "--prefs", prefs, "--frames", "{60 if BRIEF else 240}"],
                      dict(os.environ, PARKLINE_FRAME_STAMPS="1"))
    first = st[0][1] if st else None
    main = next((ms for scene, ms in st if scene == "Main"), None)
    out["start"].append(first); out["main"].append(main); out["rss"].append(rss)
print(json.dumps(out))
""")
    log(f"== desktop: {n} runs of level 25 under Xvfb")
    r = subprocess.run(XVFB_ARGS + [sys.executable, script], capture_output=True, text=True, timeout=600)
    try:
        return json.loads(r.stdout.strip().splitlines()[-1])
    except (ValueError, IndexError):
        log(r.stderr[-2000:])
        return None

desk = kept["desk"] if REPLAY else desktop_runs()
log("== headless: level 25 played through by the autoplay (peak RSS)")
headless_rss, headless_code = kept["headless_rss"] if REPLAY else peak_rss([GAME, "--headless", "--autoplay", "--levels", "25-25", "--seed", "7",
                                        "--prefs", f"{WORK}/autoplay.json"])

tap = kept.get("tap")
if not REPLAY and os.path.exists(TESTS):
    log("== the tap response test")
    r = subprocess.run([TESTS, "--gtest_filter=TapResponseTest.*", "--gtest_brief=1"], capture_output=True, text=True)
    tap = r.returncode == 0

# ---------------------------------------------------------------------------------------------
# Web figures: measured afresh with --web, else read from the doc's web section

def web_section():
    try:
        with open(f"{ROOT}/docs/performance.md") as f:
            doc = f.read()
    except OSError:
        return ""
    i = doc.find("\n## Web build")
    return doc[i + 1:] if i >= 0 else ""

web_text = web_section()

def brotli_of(folder):
    """Brotli (quality 11) of the files a first visit loads, as a host that offers brotli sends them."""
    js = ("const z=require('zlib'),fs=require('fs');let n=0;for(const f of process.argv.slice(1))"
          "n+=z.brotliCompressSync(fs.readFileSync(f),{params:{[z.constants.BROTLI_PARAM_QUALITY]:11}}).length;"
          "console.log(n)")
    try:
        import glob
        files = [f"{folder}/index.html"] + sorted(glob.glob(f"{folder}/parkline*.js")) + sorted(glob.glob(f"{folder}/parkline*.wasm"))
        r = subprocess.run(["node", "-e", js] + files,
                           capture_output=True, text=True)
        return int(r.stdout.strip()) if r.returncode == 0 else None
    except (OSError, ValueError):
        return None
web = kept.get("web", {})
if WEB and not REPLAY:
    out = f"{WORK}/figures.json"
    log("== web figures (headless Chromium)")
    r = subprocess.run(["node", "test/figures.js", "--visits", "2" if BRIEF else "5", "--seconds", "2" if BRIEF else "10"],
                       cwd=f"{ROOT}/web", env=dict(os.environ, PARKLINE_FIGURES_JSON=out), capture_output=True, text=True)
    try:
        with open(out) as f:
            fig = json.load(f)
        v = fig["visits"]
        web["bytes"] = summary([x["transfer"] for x in v])
        web["ready"] = summary([x["ready"] for x in v])
        web["first"] = summary([x["firstFrame"] for x in v])
        web["sdk"] = summary([x["sdkReady"] - x["firstFrame"] for x in v if x.get("sdkReady")])
        web["after_sdk"] = summary([x["ready"] - x["sdkReady"] for x in v if x.get("sdkReady")])
        web["source"] = f"measured now by web/test/figures.js ({len(v)} first visits)"
    except (OSError, ValueError, KeyError):
        log(r.stderr[-2000:])
    web["brotli"] = brotli_of(f"{ROOT}/web/dist")
    floor_dir = os.environ.get("PARKLINE_WEB_FLOOR", f"{ROOT}/build-web/floor")
    log("== web floor (headless Chromium)")
    r = subprocess.run(["node", f"{ROOT}/bench/floor/web_floor.js", floor_dir, "--visits", "2" if BRIEF else "5"],
                       capture_output=True, text=True)
    try:
        fl = json.loads(r.stdout.strip().splitlines()[-1])
        web["floor_bytes"] = summary([x["transfer"] for x in fl["visits"]])
        web["floor_first"] = summary([x["firstFrame"] for x in fl["visits"]])
        web["floor_brotli"] = fl["brotli"]
    except (ValueError, IndexError, KeyError):
        log(r.stderr[-2000:])
if not web and web_text:
    m = re.search(r"\*\*first visit\*\*\s*\|\s*\*\*([\d  ,]+)\*\*", web_text)
    if m:
        n = int(re.sub(r"\D", "", m.group(1)))
        web["bytes"] = {"median": n, "min": n, "max": n, "n": 1}
    m = re.search(r"first frame that takes a tap[^|]*\|\s*([\d  ,]+) ms\s*\|\s*([\d  ,]+) ms\s*\|\s*([\d  ,]+) ms", web_text)
    if m:
        a, b, c = (int(re.sub(r"\D", "", g)) for g in m.groups())
        web["ready"] = {"median": a, "min": b, "max": c, "n": 0}
    m = re.search(r"web floor[^|]*\|\s*([\d  ,]+) bytes gzip, ([\d  ,]+) brotli\s*\|\s*([\d  ,]+) ms", web_text)
    if m:
        a, b, c = (int(re.sub(r"\D", "", g)) for g in m.groups())
        web["floor_bytes"] = {"median": a, "min": a, "max": a, "n": 1}
        web["floor_brotli"] = b
        web["floor_first"] = {"median": c, "min": c, "max": c, "n": 1}
    m = re.search(r"\*\*first visit, brotli\*\*\s*\|\s*\*\*([\d  ,]+)\*\*", web_text)
    if m:
        web["brotli"] = int(re.sub(r"\D", "", m.group(1)))
    web["source"] = "from the Web build section below"

load_end = kept["load_end"] if REPLAY else load()
if os.environ.get("PARKLINE_BENCH_SAVE") and not REPLAY:
    with open(os.environ["PARKLINE_BENCH_SAVE"], "w") as f:
        json.dump({"headless": headless, "window": window, "floor_frames": floor_frames, "desk": desk,
                   "headless_rss": [headless_rss, headless_code], "tap": tap, "web": web,
                   "load_start": load_start, "load_end": load_end}, f)

# ---------------------------------------------------------------------------------------------
# The report

def fmt_ms(s, digits=2):
    return "not measured" if not s else f"{s['median']:.{digits}f} ms"

def spread_ms(s, digits=2, what="runs"):
    if not s:
        return ""
    if s["n"] <= 1:
        return "one run"
    return f"{s['min']:.{digits}f} to {s['max']:.{digits}f} ms over {s['n']} {what}"

def verdict(value, budget):
    if value is None:
        return "not measured"
    return "met" if value <= budget else "**not met**"

# Every row: today's figure, the floor of the same work measured in the same run (bench/floor/),
# their ratio (or difference, where the goal is one), the goal and whether it is met.
rows = []
def mb(kb):
    return kb / 1024

def ratio(a, b):
    return "" if not a or not b else f"{a / b:.1f}×"

gf = counter("BM_GameFrame/level:25", "frame_p50_ms")
gf95 = counter("BM_GameFrame/level:25", "frame_p95_ms")
ga = counter("BM_GameFrame/level:25", "allocs_per_frame")
rows.append(("headless game frame, level 25 standing (median; p95; heap allocations a frame)",
             "" if not gf else f"{gf['median']:.3f} ms; p95 {gf95['median']:.3f} ms; {ga['median']:.1f} allocations",
             "none (the game's own work)", "", "≤ 0.05 ms, 0 allocations",
             verdict(gf and ga and max(gf["median"] / 0.05, ga["median"] + 1), 1)))
# The game draws without multisampling on a software rasteriser (4x on a GPU): the row is that
# frame; the 4x one is under "Other figures".
rf = counter("BM_RenderedGameFrame/level:25/samples:0", "frame_p50_ms", window)
rdc = counter("BM_RenderedGameFrame/level:25/samples:0", "drawCalls", window)
rfl = summary(floor_frames)
rows.append(("rendered frame, level 25, 540 × 960, llvmpipe without multisampling (median; draw calls)",
             "" if not rf else f"{rf['median']:.2f} ms; {rdc['median']:.0f} draw calls",
             "" if not rfl else f"{rfl['median']:.2f} ms (one quad; {rfl['min']:.2f} to {rfl['max']:.2f} over {rfl['n']} runs)",
             ratio(rf and rf["median"], rfl and rfl["median"]), "≤ 2× the floor, ≤ 60 draw calls",
             verdict(rf and rfl and rdc and max(rf["median"] / rfl["median"] / 2, rdc["median"] / 60), 1)))
st = summary(desk["start"]) if desk else None
fst = summary(desk.get("floor_start", [])) if desk else None
rows.append(("desktop: process start to first frame (level 25 stored)", fmt_ms(st, 0), fmt_ms(fst, 0),
             "" if not st or not fst else f"{st['median'] - fst['median']:+.0f} ms", "≤ floor + 30 ms",
             verdict(st and fst and st["median"] - fst["median"], 30)))
rss = summary([mb(k) for k in desk["rss"]]) if desk else None
frss = summary([mb(k) for k in desk.get("floor_rss", [])]) if desk else None
rows.append(("desktop: peak resident set, level 25", "" if not rss else f"{rss['median']:.1f} MB",
             "" if not frss else f"{frss['median']:.1f} MB", "" if not rss or not frss else f"{rss['median'] - frss['median']:+.1f} MB",
             "≤ floor + 12 MB", verdict(rss and frss and rss["median"] - frss["median"], 12)))
wb, fb = web.get("bytes"), web.get("floor_bytes")
def kb(n):
    return f"{n / 1000:.0f} KB"
rows.append(("web: first visit, compressed (gzip; brotli)",
             "" if not wb else f"{kb(wb['median'])}" + ("" if not web.get("brotli") else f"; brotli {kb(web['brotli'])}"),
             "" if not fb else f"{kb(fb['median'])}" + ("" if not web.get("floor_brotli") else f"; brotli {kb(web['floor_brotli'])}"),
             ratio(wb and wb["median"], fb and fb["median"]), "≤ 350 KB gzip",
             verdict(wb and wb["median"] / 1000, 350)))
wr, ff = web.get("ready"), web.get("floor_first")
rows.append(("web: navigation to the first frame that takes a tap, headless Chromium", fmt_ms(wr, 0),
             "" if not ff else f"{ff['median']:.0f} ms (first frame)",
             "" if not wr or not ff else f"{wr['median'] - ff['median']:+.0f} ms", "≤ 700 ms and ≤ floor + 500 ms",
             verdict(wr and ff and max(wr["median"] / 700, (wr["median"] - ff["median"]) / 500), 1)))
rows.append(("tap to visible response (selection ring or move counter)",
             "not run" if tap is None else ("the same frame" if tap else "**TapResponseTest failed**"), "", "",
             "the same frame", "not run" if tap is None else ("met" if tap else "**not met**")))
web_note = web.get("source", "")

def table():
    out = ["| figure | today | floor | ratio | goal | verdict |", "|---|---|---|---|---|---|"]
    out += ["| " + " | ".join(r) + " |" for r in rows]
    return "\n".join(out)

def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"

def mesa():
    try:
        r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libgl1-mesa-dri"], capture_output=True, text=True)
        return r.stdout.strip() or "unknown"
    except OSError:
        return "unknown"

usable = len(os.sched_getaffinity(0))
cores = f"{os.cpu_count()}" if usable == os.cpu_count() else f"{usable} (of {os.cpu_count()})"
machine = (f"{cores} × {cpu_model()}, Linux {os.uname().release}, Mesa {mesa()} (llvmpipe, its default "
           f"thread count), Xvfb; load average {load_start:.1f} at the start and {load_end:.1f} at the end of the run")

if BRIEF:
    print("Parkline performance (brief run: one short repetition each; a report, not a check)")
    print(machine)
    print()
    print(table())
    print(f"(web rows {web_note or 'not measured'})")
    if not OUT:
        sys.exit(0)

# ---- the full document
def per_level():
    out = ["| level | shown | frame p50 | frame p95 | allocations per frame | objects | instantiate | load to cars set |",
           "|---:|---|---:|---:|---:|---:|---:|---:|"]
    for n in range(1, 26):
        name = f"BM_GameFrame/level:{n}"
        p, q = counter(name, "frame_p50_ms"), counter(name, "frame_p95_ms")
        a, o = counter(name, "allocs_per_frame"), counter(name, "objects")
        inst = timed(f"BM_LevelInstantiate/level:{n}")
        ld = timed(f"BM_LoadLevel/level:{n}")
        lb = label(name) or str(n)
        out.append(f"| {n} | {lb} | {fmt_ms(p, 3)} | {fmt_ms(q, 3)} | {'' if not a else format(a['median'], '.1f')} | "
                   f"{'' if not o else int(o['median'])} | {fmt_ms(inst, 2)} | {fmt_ms(ld, 1)} |")
    return "\n".join(out)

drv = counter("BM_GameFrameDriving/level:25", "frame_p50_ms")
drv95 = counter("BM_GameFrameDriving/level:25", "frame_p95_ms")
drva = counter("BM_GameFrameDriving/level:25", "allocs_per_frame")
sd, sp, sds = timed("BM_SetDistance"), timed("BM_SetPath"), timed("BM_SetDistanceSetPath")
sfirst = timed("BM_StartupFirstFrame")
r4 = counter("BM_RenderedGameFrame/level:25/samples:4", "frame_p50_ms", window)
rcpu = timed("BM_RenderedGameFrame/level:25/samples:0", window, "cpu_time")
scene4 = timed("BM_RenderFrame/samples:4", window)
mn = summary([m for m in desk["main"] if m is not None]) if desk else None

try:
    with open(f"{ROOT}/bench/notes.md") as f:
        SECOND_ROUND = f.read().strip()
except OSError:
    SECOND_ROUND = ""

doc = f"""# Performance

The goals, today's figures against their floors, and how they were measured. Every row stands beside
the floor of the same work measured in the same run on the same machine (`bench/floor/`): a bare
540 × 960 GLFW window on the same GL that clears colour and depth and draws one screen-filling quad a
frame (the render floor; its process start to first swapped frame and its peak resident set are the
window floor), and the smallest WebGL 2 page linked with the game's own link options that clears the
canvas every frame (the web floor, in the same headless Chromium). `tools/bench.sh` measures and writes
everything above the "Web build" section (`tools/bench.sh --web` measures the web rows afresh, with
`web/test/figures.js` and `bench/floor/web_floor.js`); `tools/bench.sh --brief` prints the same table
from one short run of each benchmark (CI's report).

Machine: {machine}. The figures are medians. The machine was shared with other work while this ran
(the load average says how much), which moves absolute times by tens of per cent from run to run: the
ratio to a floor measured minutes apart is the figure to compare.

""" + table() + f"""

The web rows are {web_note or "not measured"}.

## Desktop and headless

### How it was measured

- **Game frame** (`bench/frame_bench.cpp`, `BM_GameFrame/level:N`): the real "Main" scene, level N
  stored, played up to the moment its cars stand, then Play as the start menu's button does; then 1/60 s
  frames with nothing rendered, each one timed (the per-frame median and 95th percentile of a run are its
  counters). Level 25's queue waits outside the gate in these frames. `BM_GameFrameDriving/level:25`
  orders a car back and forth through real taps, so cars drive, sensors meet and the path line shrinks.
- **Rendered frame** (`bench/game_render_bench.cpp`): the same level in the 540 × 960 window, under Xvfb
  with Mesa's llvmpipe, without multisampling as the game draws on a software rasteriser (and with 4×,
  as on a GPU, under "Other figures"): window events, the world's frame with the 3D scene drawn in its
  render step, the UI, `glFinish` and the swap. The wall time of a frame is the
  figure: a software renderer spends it on the CPU, on as many threads as it has cores.
- **Start-up**: the desktop binary started {3 if BRIEF else 10} times under Xvfb with level 25 stored;
  with `PARKLINE_FRAME_STAMPS=1` the desktop loop prints the wall-clock time at which the first frame
  (and the first frame of each scene loaded later) was swapped and finished, against the time taken just
  before the process was started.
- **Memory**: the kernel's peak resident set (`wait4`'s `ru_maxrss`) of those desktop runs
  ({'60' if BRIEF else '240'} frames: the loading scene, then level 25's "Main"), and of a headless run
  in which the autoplay plays level 25 through, queue included.
- **Tap to visible response**: `tests/game/TapResponseTest.cpp` records, at the render and GUI steps
  of every frame, what the real "Main" scene at level 25 draws, and asserts that the frame of the press on
  a car draws its selection ring, and the frame of the press on a cell the spent move.

### Per level (headless frame; level built from its template; "Main" loaded to its cars set)

{per_level()}

"instantiate" builds the level's object tree from its template in an empty world (with the creation
hooks of everything in it); "load to cars set" is the CPU time of the frames from the request to load
"Main" to the frame in which the level spawner's cars stand (a 0.08 s wait of game time included).

### Other figures

| figure | median | spread |
|---|---:|---|
| headless frame while a car drives, level 25 | {fmt_ms(drv, 3)} | {spread_ms(drv, 3, "repetitions")}{'' if not drv95 else f'; p95 {drv95["median"]:.3f} ms'}{'' if not drva else f'; {drva["median"]:.1f} allocations per frame'} |
| `SetDistance`, largest board ({label("BM_SetDistance")}) | {fmt_ms(sd, 4)} | {spread_ms(sd, 4, "repetitions")} |
| `SetPath` with its path line, same board | {fmt_ms(sp, 4)} | {spread_ms(sp, 4, "repetitions")} |
| `SetDistance` + `SetPath`, as one order runs them | {fmt_ms(sds, 4)} | {spread_ms(sds, 4, "repetitions")} |
| in process: every scene and template registered (level files read) and the first frame run | {fmt_ms(sfirst, 2)} | {spread_ms(sfirst, 2, "repetitions")} |
| desktop: process start to the first frame of "Main" (the SDK stand-in reports ready 0.2 s in) | {fmt_ms(mn, 0)} | {spread_ms(mn, 0)} |
| rendered frame, level 25, with 4× multisampling (what a GPU gets) | {fmt_ms(r4, 1)} | |
| rendered frame, level 25: CPU time of all the process's threads | {fmt_ms(rcpu, 1)} | llvmpipe's threads included |
| rendered frame of `bench/render_bench.cpp`'s small scene, 4× multisampling | {fmt_ms(scene4, 2)} | |
| headless peak resident set, level 25 played through | {headless_rss / 1024:.1f} MB | autoplay exit code {headless_code} |
| web: navigation to the first frame drawn | {fmt_ms(web.get("first"), 0)} | {'' if not web.get("first") else f'{web["first"]["min"]:.0f} to {web["first"]["max"]:.0f} ms'} |
| web: first frame to the publishing SDK's ready (its stand-in waits 0.2 s) | {fmt_ms(web.get("sdk"), 0)} | part of the time to the first frame that takes a tap |
| web: the SDK's ready to the first frame that takes a tap ("Main" loaded, its cars set) | {fmt_ms(web.get("after_sdk"), 0)} | |

{SECOND_ROUND}

### First round: what the profiles showed, and what was done

Profiled with `perf record --call-graph dwarf` on a Release build with frame pointers, headless level 25
(and level 3 before the later levels existed), and with llvmpipe on one thread (`LP_NUM_THREADS=1`) for
the rendered frame.

**Headless frame (was 2.07 ms on level 25, 0.68 ms on level 3; budget 0.25 ms).** Every board cell casts a
ray each frame (`Cell.GetMyGrid`), and every ray was tested against every collider, each of which worked
out its world box by walking its parent chain (`Transform::localToWorldMatrix`, `rotation`,
`lossyScale`, recomputed on every call, 6 to 7 levels deep): 60 % of the frame. After that,
`dynamic_cast` (with the string compares libstdc++ makes for every failed type test) in
`Camera::main` (a search of every behaviour, asked per label per frame), the UI walk and trigger
delivery, the routine list's pruning (an erase and a rescan from the front per finished routine, with a
dozen routines finishing every frame), and the weak-handle lookup (a call per `Ref` read). The changes,
all in the engine, none in what the game does:

- `engine/core/SceneObject.*`: a transform keeps its world matrix, rotation and scale once worked out;
  any write of a local value (only when it changes bit for bit) or of a parent link forgets them for
  the transform and everything below it (stopping where nothing was read since). `activeInHierarchy` is
  kept until any active flag or parent link changes.
- `engine/physics/Collider.*`, `Rigidbody.*`: a box collider keeps its world box while its transform's
  world version, centre and size stand; `attachedRigidbody` is kept while no parent link changed and no
  rigid body came or went.
- `engine/physics/Physics.cpp`: a ray skips a box whose bounding sphere (widened well past rounding) it
  cannot meet before the exact slab test, and tests the shape before the collider's flags.
- `engine/core/Camera.*`: the cameras are listed in creation order; `main()` walks that list with the
  same rule instead of searching every behaviour.
- `engine/core/World.*`: pruning is skipped when no routine can be due, and routines that ran to their
  end leave the list in one pass that keeps the others' order.
- `engine/core/Object.*`: the handle table's lookup is inline.
- `engine/core/SceneObject.h`, `engine/ui/*`, `engine/physics/Physics.cpp`: components carry the
  engine's family bits (behaviour, canvas group, graphic, selectable, input field), set by their
  constructors, so the UI walk and trigger delivery test a bit instead of casting.
- `Scripts/Main/Grid.cpp`: `SetDistance` looks the table's cells up once a call instead of once a sweep
  (it was 160 µs on a 6 × 8 board, now 20 µs; each frontier cell still spreads through the waves' own
  `TestFourDirections`); the sweeps, their order and the marks are unchanged
  (`tests/game/GridSweepTest.cpp` checks them against the plain sweep on random boards).

Every world pose, box, active state and ray hit reads exactly as before (`tests/engine/KeptValuesTest.cpp`
checks each kept value against a fresh computation, and random rays against the exact test alone); the
poses of every object over 3 000 frames of driving on levels 3, 23 and 25, and the autoplay's state dump
over levels 1 to 25, are bit for bit those of the engine before the change. Allocations per idle frame are
the routines the game starts every physics step (`Car.CheckQueCarStack`, as the game's design has it) and
their frames; the engine's own passes allocate nothing in steady play.

**Rendered frame (budget 8 ms).** The frame's own CPU work (the world's frame and the renderer's ~390 draw
calls: 243 opaque meshes, 12 outlines, 36 blended meshes, ~100 labels, lines and particle batches) is
about 4 ms of the main thread; the rest is llvmpipe rasterising: 95 % of the process's samples are in
its JIT-compiled fragment and raster code. On one thread the frame costs about 45 ms with 4×
multisampling and 23 ms without; the time falls with the pixel count (270 × 480: 9.6 ms, 135 × 240: 7.5
ms, without multisampling), the opaque pass passes 0.68 M samples for 0.52 M pixels (little overdraw), and
neither sorting the opaque pass near to far nor taking the alpha-test `discard` or the derivative-based
flat normals out of the lit shader changes anything measurable. llvmpipe shades every sample of a
multisampled target, so 4× costs about a third of the frame. What was done: the window is made without
multisampling and the renderer draws into an offscreen multisampled target that it resolves into the
window (`GlRenderer::SetSamples`, `Present`); the window asks for 4 samples on a GPU and for none when
`GL_RENDERER` names a software rasteriser (llvmpipe, softpipe, SwiftShader); `--msaa N` overrides it.
And a mesh draw writes only the material values that differ from the last draw's (llvmpipe re-validates
its shader state for every uniform written): about 5 % of the frame, measured after the table's run.
The row is that frame; on this shared machine it swings between about 6.5 and 10 ms from run to run,
and on 2 cores (the brief run pinned to two, llvmpipe on two threads) it was 13.5 ms.
What is left is serial: the frame costs the same with llvmpipe on 8 threads as on 15 (12 ms on 4), so it
is bound by the main thread, where llvmpipe runs each draw's vertex work, set-up and binning (about 20 µs
a draw here) before its threads rasterise. The 243 opaque draws are only 54 different pairs of mesh and
material, and the ~100 label, line and particle draws use 3 different states: the next step is fewer
draws (instancing the repeated meshes: cells, sidewalks, wheels; one draw for neighbouring labels that
share the font atlas). That changes the renderer's structure and the order of the opaque pass, so it is
left for its own change.

**Desktop start-up (budget 300 ms).** Timed step by step with stamps (process start = 0): the game's own
start-up (scenes, templates, the 25 level files read and checked) was done at 8 ms, `glfwCreateWindow`
making llvmpipe's context took 250 to 300 ms of which 110 to 140 ms were the 4× multisampled window's
buffers, the first world frame 20 ms (the font atlas is baked at its first use) and the first UI draw 16
ms. perf over the same span: libLLVM 41 % of the samples (llvmpipe compiling shaders), the kernel 19 %
(mapping the libraries, page faults, llvmpipe's threads), the game's code 4 %, and a tenth of the span in
`glGenerateMipmap`, which llvmpipe runs as draws through shaders it compiles on the spot. What was done:
the window is made without multisampling (see above) and the renderer makes mipmaps on the CPU
(`HalveImage` in `GlRenderer.cpp`, a 2 × 2 mean per level). A bare GLFW window without multisampling
takes about 110 ms to open here; the game's first frame now shows about 60 ms after that. The timed runs
start from a store already set to level 25 (`--set` saves and syncs the store, which a player's start
never does).

**Memory (budget 80 MB).** Over budget because of the software GL stack, not the game. /proc's smaps at
level 25: libLLVM's code pages alone are 56 MB of the resident set and swrast_dri's 8 MB; a bare GLFW
window peaks at 104 MB resident with 4× multisampling and 72 MB without before drawing anything.
heaptrack over a run of level 25 (with the old 4× window): a peak heap of 63 MB, of which Mesa's 43 MB (17
MB the window's multisampled colour and depth buffers, now gone on a software rasteriser, and 11 MB its
draw-time memory) and about 9 MB LLVM's; the game's own is about 10 MB: 4.4 MB of UI textures made by
`Texture2D::Solid` for the screens' rounded panels (52 of them, one of 736 KB), 2.4 MB of font data and
atlas, the scene and its meshes. The headless game, which has no GL, plays all of level 25 in the
resident set given under "Other figures". What was done: the multisampled buffers (above), about 18 MB.
Left as a finding for the screens' builder: the rounded panels could share a few small nine-slice
textures (about 4 MB).

**Web and tap.** Within their budgets. The one-frame lag of the move label's text after an order (the
canvas controller's per-frame pass, which rewrites it, runs before the game controller's, which spends the
move) is the scene's order as designed; the ring, the move count, the "TurnMinus" trigger and the path
line all change in the frame of the tap.

### How to repeat

```sh
tools/bench.sh              # Release build in build-perf/, the full runs, writes this file
tools/bench.sh --brief      # one short run of each, prints the table (CI)
xvfb-run -a -s "-screen 0 540x960x24 -noreset" build-perf/parkline_bench --benchmark_filter=Render
build-perf/parkline_bench --benchmark_filter='BM_GameFrame/level:25$' --benchmark_repetitions=5
PARKLINE_FRAME_STAMPS=1 xvfb-run -a build-perf/parkline --set Level=25 --frames 60   # stamps on stderr
```

`-noreset` keeps Xvfb up while the benchmarks close and reopen their window.

"""
if web_text:
    doc += web_text
else:
    doc += "## Web build\n\n(measured by `web/test/figures.js`; see web/README.md)\n"
out = OUT if os.path.isabs(OUT) else f"{ROOT}/{OUT}"
with open(out, "w") as f:
    f.write(doc)
log(f"== wrote {out}")
print(table())
PY

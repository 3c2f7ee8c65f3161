#!/usr/bin/env bash
# The crowded round's frame in the browser beside the desktop's, on the same cores: the
# desktop build under Mesa's llvmpipe in a private Xvfb, the page (build-web/dist, made by
# scripts/web.sh) in headless Chromium on SwiftShader. Both at the same size, the same seed.
#   bench/web_frame_bench.sh BUILD_DIR [SECONDS] [BALLS] [CORES] [SIZE]
#   (20 s, 300 balls, cores 0-3, 1280x720; a small SIZE such as 320x180 leaves the part of a
#   frame that does not grow with its pixels)
# Also prints where the page's frame goes (from a 3 s trace of a second round), the
# page's download as a server sends it (gzip) and when its home screen was first drawn,
# counted from the start of the page's load.
# A machine of that many cores shows its programs only those: llvmpipe sizes its threads from
# the cores it may run on, but SwiftShader (and Chromium's own pools) from the cores online,
# which taskset leaves at all of this machine's. So where a private mount namespace can be
# made (as root), Chromium is shown the given cores as the online ones; SHOW_ALL_CORES=1
# leaves it all of them.
# Needs the browser test's npm package (tests/web/web_test.sh installs it into build-web/).
set -euo pipefail
BUILD=${1:?usage: web_frame_bench.sh BUILD_DIR [SECONDS] [BALLS] [CORES] [SIZE]}
SECONDS_RUN=${2:-20}
BALLS=${3:-300}
CORES=${4:-0-3}
SIZE=${5:-1280x720}
[[ $SIZE =~ ^([0-9]+)x([0-9]+)$ ]] && ((BASH_REMATCH[1] <= 1280 && BASH_REMATCH[2] <= 720)) ||
  { echo "web_frame_bench.sh: SIZE is WIDTHxHEIGHT, at most 1280x720" >&2; exit 1; }
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT="$HERE/.."
DIST="$ROOT/build-web/dist"
MODULES="$ROOT/build-web/web-test/node_modules"
[ -f "$DIST/dodgeroom.wasm" ] || { echo "no $DIST: run bash scripts/web.sh first" >&2; exit 1; }
[ -d "$MODULES" ] || { echo "no $MODULES: run bash tests/web/web_test.sh once" >&2; exit 1; }
WORK=$(mktemp -d)
. "$ROOT/tests/display/xvfb.sh"
start_xvfb 1280x720x24
. "$ROOT/tests/web/serve.sh"
SERVER_PID=
trap 'kill $XVFB_PID $SERVER_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null || true; rm -rf "$XVFB_DIR" "$WORK"' EXIT

median() { sed -n 's/.*frames [0-9]*, median \([0-9.]*\) ms.*/\1/p' | head -n 1; }

taskset -c "$CORES" "$BUILD/dodgeroom" --size="$SIZE" --data-dir="$WORK/data" --seed=1 \
  --frame-stats --quit-after="$SECONDS_RUN" -- --scene=arena_enclosed --autostart \
  --balls="$BALLS" >/dev/null 2>"$WORK/desktop.log"
desktop=$(grep '^dodgeroom: frames' "$WORK/desktop.log" | median)

serve_page "$DIST" "$WORK/server.log" || exit 1
url="http://127.0.0.1:$SERVER_PORT/?seed=1&scene=arena_enclosed&autostart&balls=$BALLS&frame-stats&quit-after=$SECONDS_RUN"
echo "$CORES" >"$WORK/online"
shown="all $(nproc --all) shown"
in_machine=()
if [ "${SHOW_ALL_CORES:-0}" != 1 ] && unshare -m true 2>/dev/null; then
  in_machine=(unshare -m sh -c 'mount --bind "$0" /sys/devices/system/cpu/online && exec "$@"'
    "$WORK/online")
  shown="only those shown"
fi
# Chromium and its helpers inherit the cores from node.
NODE_PATH="$MODULES" "${in_machine[@]}" taskset -c "$CORES" node - "$url" "$SECONDS_RUN" "$SIZE" >"$WORK/browser.log" <<'EOF'
const puppeteer = require('puppeteer-core');
const [url, seconds, size] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Busy time of a thread: its top-level tasks, nested ones counted once.
function busy(events) {
  let total = 0, end = -Infinity;
  for (const e of events.sort((a, b) => a.ts - b.ts)) {
    if (e.ts >= end) { total += e.dur; end = e.ts + e.dur; }
    else if (e.ts + e.dur > end) { total += e.ts + e.dur - end; end = e.ts + e.dur; }
  }
  return total / 1000;
}

// Per frame: the page's main thread (the game's own frame among it) and the GPU process's
// main thread, which runs the page's WebGL calls and waits for SwiftShader at the swap.
function split(trace) {
  const events = JSON.parse(trace).traceEvents;
  const threads = new Map();
  for (const e of events)
    if (e.ph === 'M' && e.name === 'thread_name') threads.set(e.pid + ':' + e.tid, e.args.name);
  const on = (e, name) => threads.get(e.pid + ':' + e.tid) === name && e.ph === 'X';
  const frames = events.filter((e) => on(e, 'CrRendererMain') && e.name === 'FireAnimationFrame');
  if (!frames.length) return 'no frame in the trace';
  const page = frames[0].pid, n = frames.length;
  const per_frame = (list) => list.reduce((t, e) => t + e.dur, 0) / 1000 / n;
  const main = events.filter((e) => on(e, 'CrRendererMain') && e.pid === page && e.name === 'RunTask');
  const gpu = events.filter((e) => on(e, 'CrGpuMain'));
  const gpu_in = (name) => per_frame(gpu.filter((e) => e.name === name));
  const f = (ms) => ms.toFixed(1) + ' ms';
  return `the page's main thread busy ${f(busy(main) / n)} (the game's own frame ` +
    `${f(per_frame(frames))}), the GPU process's main thread ` +
    `${f(busy(gpu.filter((e) => e.name === 'RunTask')) / n)} (the WebGL calls ${f(gpu_in('WebGL'))}, ` +
    `the swap that waits for SwiftShader's drawing ` +
    `${f(gpu_in('SkiaOutputSurfaceImplOnGpu::SwapBuffers'))}); ${n} frames`;
}

(async () => {
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: 'new',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
    defaultViewport: {width, height}});
  const page = await browser.newPage();
  const done = new Promise((resolve) => page.on('console', (m) => {
    if (/^dodgeroom: frames/.test(m.text())) { console.log(m.text()); resolve(); }
  }));
  await page.goto(url);
  await Promise.race([done, sleep((Number(seconds) * 4 + 60) * 1000)]);
  await page.close();
  // The trace from a second round of its own: tracing slows the frames it records.
  const traced = await browser.newPage();
  await traced.goto(url.replace(/quit-after=[0-9]+/, 'quit-after=12'));
  await sleep(6000);
  await traced.tracing.start({categories: ['devtools.timeline',
    'disabled-by-default-devtools.timeline', 'gpu', 'viz']});
  await sleep(3000);
  console.log('split: ' + split((await traced.tracing.stop()).toString()));
  await browser.close();
})();
EOF
browser=$(median <"$WORK/browser.log")
home_ms=$(sed -n 's/.*first \([0-9]*\) ms after start.*/\1/p' "$WORK/browser.log" | head -n 1)
download=0
for f in "$DIST"/*; do download=$((download + $(gzip -9 -c "$f" | wc -c))); done

echo "desktop (llvmpipe, cores $CORES, $SIZE):   $BALLS balls, median frame ${desktop:-?} ms"
echo "browser (SwiftShader, cores $CORES, $shown, $SIZE): $BALLS balls, median frame ${browser:-?} ms"
awk -v d="${desktop:-0}" -v b="${browser:-0}" 'BEGIN { if (d > 0 && b > 0) printf "browser / desktop: %.2f\n", b / d }'
echo "browser's frame, from a 3 s trace: $(sed -n 's/^split: //p' "$WORK/browser.log")"
echo "page: first frame ${home_ms:-?} ms after its load began; download $((download / 1024)) KiB gzipped"

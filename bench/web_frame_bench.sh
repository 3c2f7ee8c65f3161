#!/usr/bin/env bash
# The crowded round's frame in the browser beside the desktop's, on the same cores: the
# desktop build under Mesa's llvmpipe in a private Xvfb, the page (build-web/dist, made by
# scripts/web.sh) in headless Chromium on SwiftShader. Both at 1280x720, the same seed.
#   bench/web_frame_bench.sh BUILD_DIR [SECONDS] [BALLS] [CORES]   (20 s, 300 balls, cores 0-3)
# Also prints the page's download as a server sends it (gzip) and when its home screen was
# first drawn, counted from the start of the page's load.
# Needs the browser test's npm package (tests/web/web_test.sh installs it into build-web/).
set -euo pipefail
BUILD=${1:?usage: web_frame_bench.sh BUILD_DIR [SECONDS] [BALLS] [CORES]}
SECONDS_RUN=${2:-20}
BALLS=${3:-300}
CORES=${4:-0-3}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT="$HERE/.."
DIST="$ROOT/build-web/dist"
MODULES="$ROOT/build-web/web-test/node_modules"
[ -f "$DIST/dodgeroom.wasm" ] || { echo "no $DIST: run bash scripts/web.sh first" >&2; exit 1; }
[ -d "$MODULES" ] || { echo "no $MODULES: run bash tests/web/web_test.sh once" >&2; exit 1; }
WORK=$(mktemp -d)
. "$ROOT/tests/display/xvfb.sh"
start_xvfb 1280x720x24
SERVER=
trap 'kill $XVFB_PID $SERVER 2>/dev/null; wait $XVFB_PID 2>/dev/null || true; rm -rf "$XVFB_DIR" "$WORK"' EXIT

median() { sed -n 's/.*frames [0-9]*, median \([0-9.]*\) ms.*/\1/p' | head -n 1; }

taskset -c "$CORES" "$BUILD/dodgeroom" --size=1280x720 --data-dir="$WORK/data" --seed=1 \
  --frame-stats --quit-after="$SECONDS_RUN" -- --scene=arena_enclosed --autostart \
  --balls="$BALLS" >/dev/null 2>"$WORK/desktop.log"
desktop=$(grep '^dodgeroom: frames' "$WORK/desktop.log" | median)

/usr/bin/python3 -u -m http.server --bind 127.0.0.1 --directory "$DIST" 0 >"$WORK/server.log" 2>&1 &
SERVER=$!
port=
for _ in $(seq 100); do
  port=$(sed -nE 's/.*port ([0-9]+).*/\1/p' "$WORK/server.log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
url="http://127.0.0.1:$port/?seed=1&scene=arena_enclosed&autostart&balls=$BALLS&frame-stats&quit-after=$SECONDS_RUN"
# Chromium and its helpers inherit the cores from node.
NODE_PATH="$MODULES" taskset -c "$CORES" node - "$url" "$SECONDS_RUN" >"$WORK/browser.log" <<'EOF'
const puppeteer = require('puppeteer-core');
const [url, seconds] = process.argv.slice(2);
(async () => {
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: 'new',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
    defaultViewport: {width: 1280, height: 720}});
  const page = await browser.newPage();
  const done = new Promise((resolve) => page.on('console', (m) => {
    if (/^dodgeroom: frames/.test(m.text())) { console.log(m.text()); resolve(); }
  }));
  await page.goto(url);
  await Promise.race([done, new Promise((r) => setTimeout(r, (Number(seconds) * 4 + 60) * 1000))]);
  await browser.close();
})();
EOF
browser=$(median <"$WORK/browser.log")
home_ms=$(sed -n 's/.*first \([0-9]*\) ms after start.*/\1/p' "$WORK/browser.log" | head -n 1)
download=0
for f in "$DIST"/*; do download=$((download + $(gzip -9 -c "$f" | wc -c))); done

echo "desktop (llvmpipe, cores $CORES):   $BALLS balls, median frame ${desktop:-?} ms"
echo "browser (SwiftShader, cores $CORES): $BALLS balls, median frame ${browser:-?} ms"
awk -v d="${desktop:-0}" -v b="${browser:-0}" 'BEGIN { if (d > 0 && b > 0) printf "browser / desktop: %.2f\n", b / d }'
echo "page: first frame ${home_ms:-?} ms after its load began; download $((download / 1024)) KiB gzipped"

#!/usr/bin/env bash
# The browser test: builds the page (or reuses build-web/dist; scripts/web.sh rebuilds only
# what changed), serves it on localhost and plays it in headless Chromium (web_test.cjs).
# Pictures of each step are kept in a folder named at the end when a check fails, or when
# DODGEROOM_KEEP_SHOTS is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/build-web"
for tool in node npm chromium convert compare; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (bash scripts/deps.sh)"; exit 1; }
done
mkdir -p "$out"
bash "$root/scripts/web.sh" >"$out/web-build.log" 2>&1 || { tail -n 30 "$out/web-build.log"; exit 1; }

# The driver's one npm package, installed from the lock file into the build folder.
modules="$out/web-test"
if ! cmp -s "$root/tests/web/package-lock.json" "$modules/package-lock.json"; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
fi

shots=$(mktemp -d "${TMPDIR:-/tmp}/dodgeroom-web.XXXXXX")
. "$root/tests/web/serve.sh"
SERVER_PID=
trap 'kill $SERVER_PID 2>/dev/null; wait $SERVER_PID 2>/dev/null || true' EXIT
serve_page "$out/dist" "$shots/server.log" || exit 1

status=0
NODE_PATH="$modules/node_modules" node "$root/tests/web/web_test.cjs" "http://127.0.0.1:$SERVER_PORT/" \
  "$shots" || status=$?
if [ "$status" -ne 0 ] || [ -n "${DODGEROOM_KEEP_SHOTS:-}" ]; then
  echo "pictures of the steps kept in $shots"
else
  rm -rf "$shots"
fi
exit "$status"

# On a driver at plain GL 3.3, without the calls of GL 4.1 that GL 3.3 may lack, the game
# still opens and draws its home screen, and with --gl-debug the driver reports no GL
# error or warning of ours. (Mesa hides GL_ARB_ES2_compatibility when asked; it keeps
# GL_ARB_get_program_binary whatever is asked, so the program cache's check stands on
# the version alone here.)
set -eu
GAME=$1
. "$(dirname "$0")/xvfb.sh"
start_shots

export XDG_CACHE_HOME="$WORK/cache"
for driver in "4.5 as it is" "3.3 without GL_ARB_ES2_compatibility"; do
  if [[ $driver == 3.3* ]]; then
    export MESA_GL_VERSION_OVERRIDE=3.3 MESA_EXTENSION_OVERRIDE=-GL_ARB_ES2_compatibility
  fi
  "$GAME" --quit-after=2 --screenshot="$WORK/shot.png" --size=640x360 --data-dir="$WORK/data" \
    --gl-debug >"$WORK/stdout" 2>"$WORK/stderr" || { echo "$driver: the game failed ($?)"; cat "$WORK/stderr"; exit 1; }
  if grep -q "running without a window" "$WORK/stderr"; then
    echo "$driver: no window was opened:"; cat "$WORK/stderr"; exit 1
  fi
  if grep -E "GL (error|warning)|no KHR_debug" "$WORK/stderr"; then
    echo "$driver: the driver reported the above"; exit 1
  fi
  [ -s "$WORK/shot.png" ] || { echo "$driver: no screenshot"; cat "$WORK/stderr"; exit 1; }
  SPREAD=$(picture_spread "$WORK/shot.png")
  awk -v s="$SPREAD" 'BEGIN { exit !(s > 0.02) }' || { echo "$driver: the screenshot is blank"; exit 1; }
  echo "$driver: home screen drawn (spread $SPREAD), no GL errors"
  rm -f "$WORK/shot.png"
done

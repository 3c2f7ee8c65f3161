#!/usr/bin/env bash
# Installs the built game into a temporary prefix as a user would, checks what lands
# where (the system's fonts used where it has them, bundled copies only where it lacks
# them), validates the desktop entry, the AppStream metadata and the manual page, then moves the prefix
# elsewhere and lets the installed program play a headless round to its hit line: it must
# find its content from its own place, with no environment variable, and write only to
# the user's data directory.
set -u
BUILD=${1:?usage: install_test.sh BUILD_DIR}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/dodgeroom-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
APP_ID=org.dodgeroom.DodgeRoom
fail=0
check() {  # message, condition result
  if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}

cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1
check "cmake --install into a temporary prefix" $?
for f in bin/dodgeroom share/applications/$APP_ID.desktop share/metainfo/$APP_ID.metainfo.xml \
    share/man/man6/dodgeroom.6.gz share/doc/dodgeroom/LICENSE \
    share/dodgeroom/audio/voice share/dodgeroom/skins/balls; do
  [ -e "$WORK/prefix/$f" ]
  check "installed: $f" $?
done
system_fonts=/usr/share/fonts/truetype/dejavu
if [ -e "$system_fonts/DejaVuSans.ttf" ]; then
  [ ! -e "$WORK/prefix/share/dodgeroom/fonts" ]
  check "with the system's DejaVu fonts, no copy is installed" $?
fi
cmake -DCMAKE_INSTALL_PREFIX="$WORK/fontless" -DDODGEROOM_SYSTEM_FONT_DIR="$WORK/no-fonts" \
  -P "$BUILD/cmake_install.cmake" >>"$WORK/install.log" 2>&1
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf LICENSE-DejaVu.txt; do
  cmp -s "$WORK/fontless/share/dodgeroom/fonts/$f" "$BUILD/assets/fonts/$f"
  check "without them, the bundled $f is installed" $?
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$WORK/prefix/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [ "$(identify -format '%w %h' "$icon" 2>/dev/null)" = "$size $size" ]
  check "icon ${size}x${size} is a ${size} pixel PNG" $?
done

desktop-file-validate "$WORK/prefix/share/applications/$APP_ID.desktop"
check "desktop-file-validate passes" $?
grep -q '^Categories=Game;ActionGame;$' "$WORK/prefix/share/applications/$APP_ID.desktop"
check "the desktop entry is filed under games" $?
appstreamcli validate --no-net --pedantic "$WORK/prefix/share/metainfo/$APP_ID.metainfo.xml"
check "appstreamcli validate --pedantic passes" $?
grep -q "<project_license>MIT</project_license>" "$WORK/prefix/share/metainfo/$APP_ID.metainfo.xml"
check "the metadata names the licence" $?
# Every screenshot the metadata lists is one that tools/make_screenshots.sh made.
source_dir=$(dirname "$0")/../..
shots=$(grep -o '<image type="source"[^<]*' "$WORK/prefix/share/metainfo/$APP_ID.metainfo.xml" | sed 's|.*/||')
[ -n "$shots" ]
check "the metadata lists screenshots" $?
for shot in $shots; do
  [ "$(identify -format '%w %h' "$source_dir/dist/screenshots/$shot" 2>/dev/null)" = "1280 720" ]
  check "screenshot $shot is a 1280x720 picture in dist/screenshots" $?
done
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$WORK/prefix/share/man/man6/dodgeroom.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ]
check "the manual page reads without a warning ${warnings:+($warnings)}" $?
version=$("$WORK/prefix/bin/dodgeroom" --version | cut -d' ' -f2)
grep -q "<release version=\"$version\"" "$WORK/prefix/share/metainfo/$APP_ID.metainfo.xml"
check "the metadata's release is the program's version ($version)" $?

# Relocated, started from an unrelated folder, with a home of its own.
mv "$WORK/prefix" "$WORK/moved"
mkdir -p "$WORK/home" "$WORK/cwd"
before=$(cd "$WORK/moved" && find . | sort)
(cd "$WORK/cwd" && env -u DODGEROOM_ASSETS -u XDG_DATA_HOME HOME="$WORK/home" \
  "$WORK/moved/bin/dodgeroom" --headless --autostart --seed=7 --quit-after=30 \
  >"$WORK/stdout" 2>"$WORK/stderr")
check "the installed program exits cleanly" $?
grep -Eq '^Player hit! Survived [0-9]+\.[0-9]s \(x[0-9]\.[0-9]{2} speed, [0-9]+ balls, score [0-9]+\.[0-9]\)$' "$WORK/stdout"
check "the installed program plays a round to its hit line" $?
[ ! -s "$WORK/stderr" ]
check "nothing on standard error" $?
[ -s "$WORK/home/.local/share/dodgeroom/player_stats.cfg" ]
check "the round's records are saved in the user's data directory" $?
[ -z "$(ls -A "$WORK/cwd")" ] && [ "$(cd "$WORK/moved" && find . | sort)" = "$before" ]
check "nothing is written to the working folder or the installed tree" $?
[ "$(cd "$WORK/home" && find . -type f | grep -v '^./.local/share/dodgeroom/')" = "" ]
check "nothing else is written in the home folder" $?

[ "$fail" -eq 0 ] || { cat "$WORK/install.log" "$WORK/stderr"; exit 1; }

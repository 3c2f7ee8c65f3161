#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what it holds and what it pulls in: the
# program in /usr/games, its content, the desktop entry, icons, metadata, manual page and
# Debian documents under /usr, nothing else (no copy of a font the system has); the runtime
# libraries the program links (found by dpkg-shlibdeps), the fonts, and no development
# package. Then Debian's own checker, lintian, must find no error and no warning.
set -u
BUILD=${1:?usage: package_test.sh BUILD_DIR}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/dodgeroom-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
APP_ID=org.dodgeroom.DodgeRoom
fail=0
check() {  # message, condition result
  if [ "$2" -eq 0 ]; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}

(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out") >"$WORK/cpack.log" 2>&1
check "cpack -G DEB builds a package" $?
deb=$(ls "$WORK"/out/dodgeroom_*_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ]
check "the package is named dodgeroom_VERSION_ARCH.deb" $?

dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' >"$WORK/files"
outside=$(grep -Ev '^usr/(games/dodgeroom|share/dodgeroom/.+|share/applications/'"$APP_ID"'\.desktop|share/metainfo/'"$APP_ID"'\.metainfo\.xml|share/icons/hicolor/[0-9]+x[0-9]+/apps/'"$APP_ID"'\.png|share/man/man6/dodgeroom\.6\.gz|share/doc/dodgeroom/(copyright|changelog\.gz))$' "$WORK/files")
[ -z "$outside" ]
check "every file lies in the game's own places (stray: ${outside:-none})" $?
for f in usr/games/dodgeroom usr/share/applications/$APP_ID.desktop usr/share/metainfo/$APP_ID.metainfo.xml \
    usr/share/icons/hicolor/256x256/apps/$APP_ID.png usr/share/man/man6/dodgeroom.6.gz \
    usr/share/doc/dodgeroom/copyright usr/share/doc/dodgeroom/changelog.gz; do
  grep -qx "$f" "$WORK/files"
  check "the package holds $f" $?
done
[ "$(grep -c '^usr/share/dodgeroom/' "$WORK/files")" -eq "$(cd "$BUILD/assets/" && find . -type f -not -path './fonts/*' | wc -l)" ]
check "the package holds every content file but the fonts" $?
! grep -q '\.ttf$' "$WORK/files"
check "the package ships no font of its own" $?

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(echo "$depends" | tr ',' '\n' | awk '{print $1}')
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libfreetype6 libbullet libgl1 \
    fonts-dejavu-core; do
  echo "$names" | awk -v lib="$lib" 'index($0, lib) == 1 { found = 1 } END { exit !found }'
  check "it depends on $lib" $?
done
! echo "$depends" | grep -q -- '-dev'
check "it depends on no development package" $?
[ "$(dpkg-deb -f "$deb" Section)" = games ]
check "its section is games" $?
dpkg-deb -x "$deb" "$WORK/root" && ! readelf -S "$WORK/root/usr/games/dodgeroom" | grep -q '\.debug_info'
check "the program is stripped" $?
zcat "$WORK/root/usr/share/doc/dodgeroom/changelog.gz" | head -n1 |
  grep -qx "dodgeroom ($(dpkg-deb -f "$deb" Version)) unstable; urgency=medium"
check "the changelog opens with the package's version" $?

# Nothing is overridden: a tag kept on purpose would need an override file with its reason.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$WORK/lintian.log"
  check "lintian finds no error and no warning" "${PIPESTATUS[0]}"
else
  echo "skipped: lintian is not installed (scripts/deps.sh installs it), the package is not judged"
fi

[ "$fail" -eq 0 ] || { cat "$WORK/cpack.log"; exit 1; }

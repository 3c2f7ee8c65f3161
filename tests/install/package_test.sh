#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what it holds and what it pulls in: the
# program, its content, the desktop entry, icons and metadata under /usr, nothing else; the
# runtime libraries the program links (found by dpkg-shlibdeps), and no development package.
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
outside=$(grep -Ev '^usr/(bin/dodgeroom|share/dodgeroom/.+|share/applications/'"$APP_ID"'\.desktop|share/metainfo/'"$APP_ID"'\.metainfo\.xml|share/icons/hicolor/[0-9]+x[0-9]+/apps/'"$APP_ID"'\.png)$' "$WORK/files")
[ -z "$outside" ]
check "every file lies in the game's own places (stray: ${outside:-none})" $?
for f in usr/bin/dodgeroom usr/share/applications/$APP_ID.desktop usr/share/metainfo/$APP_ID.metainfo.xml \
    usr/share/icons/hicolor/256x256/apps/$APP_ID.png usr/share/dodgeroom/fonts/DejaVuSans.ttf; do
  grep -qx "$f" "$WORK/files"
  check "the package holds $f" $?
done
[ "$(grep -c '^usr/share/dodgeroom/' "$WORK/files")" -eq "$(cd "$BUILD/assets/" && find . -type f | wc -l)" ]
check "the package holds every content file" $?

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(echo "$depends" | tr ',' '\n' | awk '{print $1}')
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libfreetype6 libbullet libgl1; do
  echo "$names" | awk -v lib="$lib" 'index($0, lib) == 1 { found = 1 } END { exit !found }'
  check "it depends on $lib" $?
done
! echo "$depends" | grep -q -- '-dev'
check "it depends on no development package" $?
[ "$(dpkg-deb -f "$deb" Section)" = games ]
check "its section is games" $?
dpkg-deb -x "$deb" "$WORK/root" && ! readelf -S "$WORK/root/usr/bin/dodgeroom" | grep -q '\.debug_info'
check "the program is stripped" $?

[ "$fail" -eq 0 ] || { cat "$WORK/cpack.log"; exit 1; }

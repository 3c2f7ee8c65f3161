#!/usr/bin/env bash
# Builds the game for the browser into build-web/dist/ (index.html, dodgeroom.js, .wasm and
# .data, the content). The libraries are built once from Debian's source packages into
# build-web/deps/ and reused; the machine's own apt sources are never touched (a private
# sources list and lists folder go to apt through -o).
#   bash scripts/web.sh          build
#   bash scripts/web.sh serve    build, then serve it on http://127.0.0.1:8080/ (PORT=... to change)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="$root/build-web"
deps="$out/deps"

# The source packages, pinned: the same versions as the desktop build's libraries.
SOURCES=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2=2.26.5+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  bullet=3.24+dfsg-2
  assimp=5.2.5~ds0-1
)
# Headers only, from its binary package (the mirror keeps no source of it).
HEADERS=(libutfcpp-dev=3.2.3-1)

for tool in emcmake emcc /usr/bin/python3 node; do
  command -v "$tool" >/dev/null || { echo "web.sh: $tool is missing (bash scripts/deps.sh installs it)" >&2; exit 1; }
done
# Debian's emscripten runs its JavaScript tools with Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="$out/em-cache"
if [ ! -d "$EM_CACHE" ]; then
  mkdir -p "$out"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
  rm -f "$EM_CACHE/cache.lock"
fi
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

fetch_sources() {
  local apt="$deps/apt"
  mkdir -p "$apt/lists/partial" "$deps/src"
  cat >"$apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
              -o "Dir::State::Lists=$apt/lists" -o APT::Sandbox::User="$(id -un)")
  apt-get "${opts[@]}" update -qq
  (cd "$deps/src" && apt-get "${opts[@]}" source -qq "${SOURCES[@]}" >/dev/null)
  (cd "$deps/src" && apt-get "${opts[@]}" download -qq "${HEADERS[@]}" && for deb in *.deb; do dpkg-deb -x "$deb" headers; done)
}

# cmake_dep NAME SOURCE_DIR [CMAKE ARGS...] [-- TARGETS...]: configures, builds and installs
# one library into deps/prefix.
cmake_dep() {
  local name="$1" src="$2"
  shift 2
  local args=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  [ $# -gt 0 ] && { shift; targets=("$@"); }
  echo "web.sh: building $name"
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DCMAKE_PREFIX_PATH="$deps/prefix" \
    -DCMAKE_FIND_ROOT_PATH="$deps/prefix" -DBUILD_SHARED_LIBS=OFF "${args[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$deps/build/$name" -j "$jobs" --target "${targets[@]}" >/dev/null
  else
    cmake --build "$deps/build/$name" -j "$jobs" >/dev/null
    cmake --install "$deps/build/$name" >/dev/null
  fi
}

build_deps() {
  rm -rf "$deps"
  fetch_sources
  local s="$deps/src" p="$deps/prefix"
  mkdir -p "$p/lib" "$p/include"
  # zlib's own CMake file wants the Windows resources the Debian package leaves out.
  echo "web.sh: building zlib"
  mkdir -p "$deps/build/zlib"
  (cd "$s"/zlib-*/ && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite \
     infback inffast inflate inftrees trees uncompr zutil; do
     emcc -O2 -DHAVE_UNISTD_H -c "$f.c" -o "$deps/build/zlib/$f.o"; done
   cp zlib.h zconf.h "$p/include/")
  emar rcs "$p/lib/libz.a" "$deps"/build/zlib/*.o
  cmake_dep libpng "$(echo "$s"/libpng1.6-*/)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$p/lib/libz.a" -DZLIB_INCLUDE_DIR="$p/include"
  cmake_dep freetype "$(echo "$s"/freetype-*/)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$p/lib/libz.a" -DZLIB_INCLUDE_DIR="$p/include"
  cmake_dep sdl2 "$(echo "$s"/libsdl2-2*/)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  cmake_dep sdl2_mixer "$(echo "$s"/libsdl2-mixer-*/)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB
  # Only the collision world: the game has no dynamics.
  cmake_dep bullet "$(echo "$s"/bullet-*/)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -- BulletCollision LinearMath
  cp "$deps"/build/bullet/src/BulletCollision/libBulletCollision.a \
    "$deps"/build/bullet/src/LinearMath/libLinearMath.a "$p/lib/"
  mkdir -p "$p/include/bullet"
  (cd "$s"/bullet-*/src && find BulletCollision LinearMath btBulletCollisionCommon.h -name '*.h' \
    -exec cp --parents {} "$p/include/bullet/" \;)
  # Only the importers of the game's models, with exceptions: its readers throw and catch
  # their own (a glTF 1 reader tries every glTF file first). Debian's patches point assimp at system copies of
  # utfcpp (the source package's headers here) and of draco (which glTF files may do without).
  cp -r "$s"/headers/usr/include/utf8cpp/. "$p/include/"
  sed -i '/^find_package(draco CONFIG REQUIRED)$/d; /^target_link_libraries(assimp ${DRACO_LIBRARIES})$/d' \
    "$(echo "$s"/assimp-*/)code/CMakeLists.txt"
  cmake_dep assimp "$(echo "$s"/assimp-*/)" -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF \
    -DASSIMP_BUILD_GLTF_IMPORTER=ON -DASSIMP_BUILD_FBX_IMPORTER=ON -DASSIMP_NO_EXPORT=ON \
    -DASSIMP_BUILD_ALL_EXPORTERS_BY_DEFAULT=OFF -DASSIMP_BUILD_TESTS=OFF \
    -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_BUILD_ZLIB=OFF -DASSIMP_BUILD_DRACO=OFF \
    -DASSIMP_WARNINGS_AS_ERRORS=OFF -DASSIMP_INSTALL_PDB=OFF -DASSIMP_BUILD_M3D_IMPORTER=OFF \
    -DZLIB_LIBRARY="$p/lib/libz.a" -DZLIB_INCLUDE_DIR="$p/include" -DCMAKE_CXX_FLAGS="-I$p/include -fexceptions"
  recipe >"$deps/versions"
}

# What the cache was built from: the versions and the way they were built.
recipe() {
  printf '%s\n' "${SOURCES[@]}" "${HEADERS[@]}"
  declare -f fetch_sources cmake_dep build_deps | sha1sum
}

if [ ! -f "$deps/versions" ] || [ "$(cat "$deps/versions")" != "$(recipe)" ]; then
  build_deps
fi

# The colour emoji font, cut down to the characters outside plain ASCII that the game's own
# texts hold (literally or as \x escapes): the whole font is ten times the rest.
content="$out/content"
rm -rf "$content"
mkdir -p "$content"
cp -r "$root/assets/." "$content/"
/usr/bin/python3 - "$root" "$content/fonts/emoji-glyphs.txt" <<'EOF'
import pathlib, re, sys
root = pathlib.Path(sys.argv[1])
chars = set()
for p in list((root / "game").rglob("*.[ch]pp")) + [root / "assets/contact.cfg"]:
    text = p.read_text(encoding="utf-8", errors="ignore")
    for run in re.findall(r'(?:\\x[0-9A-Fa-f]{2})+', text):
        text += bytes(int(h, 16) for h in re.findall(r'[0-9A-Fa-f]{2}', run.replace("\\x", " "))).decode("utf-8", "ignore")
    chars |= {c for c in text if ord(c) > 127}
pathlib.Path(sys.argv[2]).write_text("".join(sorted(chars)), encoding="utf-8")
EOF
/usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf \
  --text-file="$content/fonts/emoji-glyphs.txt" --output-file="$content/fonts/NotoColorEmoji.ttf"
rm "$content/fonts/emoji-glyphs.txt"

emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDODGEROOM_WEB_DEPS="$deps/prefix" -DDODGEROOM_WEB_CONTENT="$content" >/dev/null
cmake --build "$out/game" -j "$jobs" --target dodgeroom
mkdir -p "$out/dist"
cp "$out"/game/dodgeroom.{js,wasm,data} "$root"/web/{index.html,saves.js} "$out/dist/"
echo "web.sh: the page is in $out/dist/"

if [ "${1:-}" = serve ]; then
  port="${PORT:-8080}"
  echo "web.sh: open http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$out/dist" "$port"
fi

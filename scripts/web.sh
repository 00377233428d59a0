#!/usr/bin/env bash
# Builds Mizzara as a web page (WebAssembly) into build/web/.
#   1. installs the Debian packages the web build needs when they are missing;
#   2. builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, freetype and Box2D from Debian's source
#      packages as static wasm libraries into build/web-deps/prefix (once; again only when the
#      archive's versions change);
#   3. builds the game with em++ from the same sources as the desktop build.
# Usage: bash scripts/web.sh [--deps-only]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build/web-deps"
# MIZZARA_WEB_OUT builds the page into another folder than build/web.
out="$(realpath -m "${MIZZARA_WEB_OUT:-$root/build/web}")"
jobs="${MIZZARA_WEB_JOBS:-6}"
export NODE_PATH=/usr/share/nodejs

# --- 1. packages -----------------------------------------------------------------------------
packages=(emscripten chromium librsvg2-bin dpkg-dev cmake ninja-build python3 nlohmann-json3-dev fonts-quicksand gzip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# --- 2. the libraries ------------------------------------------------------------------------
# Source packages are fetched with a deb-src list of our own, so the machine's apt set-up stays
# as it is.
sources=(libsdl2 box2d freetype libsdl2-ttf libsdl2-mixer libsdl2-image)
mkdir -p "$deps/apt/lists/partial" "$deps/src"
aptopts=(-o Dir::Etc::sourcelist="$deps/apt/src.sources" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$deps/apt/lists")
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$deps/apt/src.sources"
if [ ! -f "$deps/apt/updated" ] || [ -n "$(find "$deps/apt/updated" -mmin +1440)" ]; then
  apt-get "${aptopts[@]}" update -qq && touch "$deps/apt/updated"
fi
versions=""
for s in "${sources[@]}"; do
  v="$(apt-cache "${aptopts[@]}" showsrc "$s" | awk '/^Version:/ {print $2; exit}')"
  versions+="$s=$v"$'\n'
done
prefix="$deps/prefix"
if [ -f "$deps/versions" ] && [ "$(cat "$deps/versions")" = "$(printf '%s' "$versions")" ] && [ -f "$prefix/lib/libSDL2_mixer.a" ]; then
  echo "web.sh: libraries up to date in $prefix"
else
  echo "web.sh: building the libraries into $prefix"
  rm -rf "$deps/src" "$prefix" "$deps/build"
  mkdir -p "$deps/src" "$prefix" "$deps/build"
  (cd "$deps/src" && apt-get "${aptopts[@]}" source -qq "${sources[@]}" >/dev/null)
  common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")
  build_lib() { # build_lib SOURCE-PACKAGE-DIR-GLOB OPTIONS...
    local glob="$1"; shift
    local dir
    dir="$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$glob" | head -1)"
    [ -n "$dir" ] || { echo "web.sh: no source folder $glob in $deps/src" >&2; exit 1; }
    local b="$deps/build/$(basename "$dir")"
    echo "web.sh:   $(basename "$dir")"
    emcmake cmake -S "$dir" -B "$b" "${common[@]}" "$@" > "$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    cmake --build "$b" -j "$jobs" >> "$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    cmake --install "$b" >> "$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  }
  build_lib 'libsdl2-2*' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
  build_lib 'box2d-*' -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  build_lib 'freetype-*' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_lib 'libsdl2-ttf-*' -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  build_lib 'libsdl2-mixer-*' -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  build_lib 'libsdl2-image-*' -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON
  printf '%s' "$versions" > "$deps/versions"
fi
if [ "${1:-}" = "--deps-only" ]; then exit 0; fi

# --- 3. the game -----------------------------------------------------------------------------
# nlohmann-json is headers only: the Debian package's copy serves the page too.
mkdir -p "$prefix/include"
if ! diff -rq /usr/include/nlohmann "$prefix/include/nlohmann" >/dev/null 2>&1; then
  rm -rf "$prefix/include/nlohmann"
  cp -rp /usr/include/nlohmann "$prefix/include/nlohmann"
fi
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIZZARA_TESTS=OFF -DMIZZARA_BENCH=OFF \
  -DMIZZARA_WEB_DEPS="$prefix" > "$out.configure.log" 2>&1 || { tail -30 "$out.configure.log"; exit 1; }
cmake --build "$out" -j "$jobs"
size() { du -k "$1" | cut -f1; }
gz() { gzip -9 -c "$1" | wc -c | awk '{printf "%d", $1 / 1024}'; }
echo "web.sh: the page is in $out/ (index.html, mizzara.js, mizzara.wasm, mizzara.data)"
for f in mizzara.wasm mizzara.data mizzara.js; do
  echo "web.sh:   $f $(size "$out/$f") KB, $(gz "$out/$f") KB gzipped"
done
echo "web.sh: serve it with:  python3 -m http.server 8080 --bind 127.0.0.1 --directory $out"
echo "web.sh: then open       http://127.0.0.1:8080/"

#!/usr/bin/env bash
# Builds Mizzara as a web page (WebAssembly) into build/web/.
#   1. installs the Debian packages the web build needs when they are missing;
#   2. builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, freetype and Box2D from Debian's source
#      packages as static wasm libraries, once a machine: into a cache outside the checkout
#      (${XDG_CACHE_HOME:-~/.cache}/mizzara/web-deps/KEY, KEY named after the source versions and
#      this script's recipe for them; MIZZARA_WEB_CACHE moves it), so a new clone (CI) finds them
#      built; build/web-deps is a link to the folder in use;
#   3. builds the game with em++ from the same sources as the desktop build.
# Usage: bash scripts/web.sh [--deps-only]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="$(realpath -m "${MIZZARA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mizzara/web-deps}")"
# MIZZARA_WEB_OUT builds the page into another folder than build/web.
out="$(realpath -m "${MIZZARA_WEB_OUT:-$root/build/web}")"
jobs="${MIZZARA_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"
export NODE_PATH=/usr/share/nodejs

# --- 1. packages -----------------------------------------------------------------------------
packages=(emscripten chromium nodejs ccache librsvg2-bin dpkg-dev cmake ninja-build python3 nlohmann-json3-dev fonts-quicksand gzip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } ||
    { echo "web.sh: FAILED to install ${missing[*]} (the web build needs Debian's archive)" >&2; exit 1; }
fi
for tool in emcmake em++ chromium node; do
  command -v "$tool" >/dev/null || { echo "web.sh: FAILED: no $tool after the installation" >&2; exit 1; }
done

# --- 2. the libraries ------------------------------------------------------------------------
# Source packages are fetched with a deb-src list of our own, so the machine's apt set-up stays
# as it is.
sources=(libsdl2 box2d freetype libsdl2-ttf libsdl2-mixer libsdl2-image)
mkdir -p "$cache/apt/lists/partial"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  srclist="$cache/apt/src.sources"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$srclist"
else # a machine set up with the one-line sources.list
  srclist="$cache/apt/src.list"
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -n 's/^deb /deb-src /p' > "$srclist"
fi
aptopts=(-o Dir::Etc::sourcelist="$srclist" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$cache/apt/lists"
  -o APT::Sandbox::User="$(id -un)")
if [ ! -f "$cache/apt/updated" ] || [ -n "$(find "$cache/apt/updated" -mmin +1440)" ]; then
  apt-get "${aptopts[@]}" update -qq && touch "$cache/apt/updated"
fi
versions=""
for s in "${sources[@]}"; do
  v="$(apt-cache "${aptopts[@]}" showsrc "$s" 2>/dev/null | awk '/^Version:/ {print $2; exit}')"
  [ -n "$v" ] || { echo "web.sh: FAILED: no source package $s in Debian's archive (deb-src list $srclist)" >&2; exit 1; }
  versions+="$s=$v"$'\n'
done
# The cache's key: the versions and the libraries' options (the lines below that start with
# `common=(`, `build_lib '` or `-D`), so a change of either builds a new set beside the old.
key="$( { printf '%s' "$versions"; grep -E "^  (common=\(|build_lib ')|^    -D" "${BASH_SOURCE[0]}"; } | sha256sum | cut -c1-16)"
deps="$cache/$key"
prefix="$deps/prefix"
mkdir -p "$deps"
# One build at a time on a machine (two CI runs, a developer and CI).
exec 9> "$cache/lock"
flock 9
link="$root/build/web-deps"
if [ -d "$link" ] && [ ! -L "$link" ] && [ ! -f "$deps/versions" ] && [ -f "$link/prefix/lib/libSDL2_mixer.a" ] &&
   [ "$(cat "$link/versions" 2>/dev/null)" = "$(printf '%s' "$versions")" ]; then
  # A checkout of the time before the cache: its libraries, built from the same sources, seed it.
  echo "web.sh: libraries of $link moved into the cache $deps"
  rm -rf "$prefix" && cp -a "$link/prefix" "$prefix" && printf '%s' "$versions" > "$deps/versions"
fi
if [ -f "$deps/versions" ] && [ "$(cat "$deps/versions")" = "$(printf '%s' "$versions")" ] && [ -f "$prefix/lib/libSDL2_mixer.a" ]; then
  echo "web.sh: libraries up to date in $prefix"
else
  echo "web.sh: building the libraries into $prefix"
  rm -rf "$deps/src" "$prefix" "$deps/build" "$deps/versions"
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
    local began=$SECONDS
    emcmake cmake -S "$dir" -B "$b" "${common[@]}" "$@" > "$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    local configured=$SECONDS
    cmake --build "$b" -j "$jobs" >> "$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    cmake --install "$b" >> "$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    echo "web.sh:   $(basename "$dir"): configured in $((configured - began)) s, built in $((SECONDS - configured)) s"
  }
  build_lib 'libsdl2-2*' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
  build_lib 'box2d-*' -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  build_lib 'freetype-*' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_lib 'libsdl2-ttf-*' -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  build_lib 'libsdl2-mixer-*' -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  build_lib 'libsdl2-image-*' -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON
  # Written last: a build cut short is built again.
  printf '%s' "$versions" > "$deps/versions"
  rm -rf "$deps/src" "$deps/build"
fi
flock -u 9
mkdir -p "$root/build"
if [ -L "$link" ] || [ ! -e "$link" ]; then ln -sfn "$deps" "$link"
elif [ -d "$link" ]; then rm -rf "$link" && ln -s "$deps" "$link"
fi
if [ "${1:-}" = "--deps-only" ]; then exit 0; fi

# --- 3. the game -----------------------------------------------------------------------------
# nlohmann-json is headers only: the Debian package's copy serves the page too.
mkdir -p "$prefix/include"
if ! diff -rq /usr/include/nlohmann "$prefix/include/nlohmann" >/dev/null 2>&1; then
  rm -rf "$prefix/include/nlohmann"
  cp -rp /usr/include/nlohmann "$prefix/include/nlohmann"
fi
# The game's objects are kept by ccache beside the libraries' cache (MIZZARA_WEB_CCACHE=0 turns it
# off): a new clone (CI) compiles only what changed. Paths under the checkout are hashed relative
# to it, so clones in other folders share the objects.
launcher=()
if [ "${MIZZARA_WEB_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-$cache/ccache}" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-1G}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
else
  launcher=(-UCMAKE_CXX_COMPILER_LAUNCHER -UCMAKE_C_COMPILER_LAUNCHER)
fi
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIZZARA_TESTS=OFF -DMIZZARA_BENCH=OFF \
  "${launcher[@]}" -DMIZZARA_WEB_DEPS="$prefix" > "$out.configure.log" 2>&1 || { tail -30 "$out.configure.log"; exit 1; }
cmake --build "$out" -j "$jobs"
size() { du -k "$1" | cut -f1; }
gz() { gzip -9 -c "$1" | wc -c | awk '{printf "%d", $1 / 1024}'; }
echo "web.sh: the page is in $out/ (index.html, mizzara.js, mizzara.wasm, mizzara.data)"
for f in mizzara.wasm mizzara.data mizzara.js; do
  echo "web.sh:   $f $(size "$out/$f") KB, $(gz "$out/$f") KB gzipped"
done
echo "web.sh: serve it with:  python3 -m http.server 8080 --bind 127.0.0.1 --directory $out"
echo "web.sh: then open       http://127.0.0.1:8080/"

#!/usr/bin/env bash
# Installs the game from a build folder into a temporary prefix and checks it as a desktop and a
# Debian system see it: the menu entry and the AppStream data pass their validators; the installed
# game, started with an empty environment but for HOME and the dummy drivers, opens the main menu
# from its own files and draws it exactly as the build folder's game does; the Debian package
# carries the version and the runtime dependencies it should, and its game starts from the package.
#
#   bash packaging/check-install.sh BUILD_DIR      (ctest runs it as install.DesktopGame)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd -P)
source=$(cd "$(dirname "$0")/.." && pwd -P)
id=com.mizzara.game
# The game reports its folders resolved, so the prefix must be free of links too.
work=$(cd "$(mktemp -d "${TMPDIR:-/tmp}/mizzara-install.XXXXXX")" && pwd -P)
# Installing writes the build folder's install_manifest.txt, which lists what a real install put
# where (the README removes a hand-made install with it); it is put back as it was.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$work/install_manifest.saved"
Restore() {
  if [ -f "$work/install_manifest.saved" ]; then cp -p "$work/install_manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap Restore EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

for tool in cmake cpack desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/install-deps.sh"
done
[ -x "$build/mizzara" ] || fail "no game built in $build"

# --- cmake --install into a temporary prefix --------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
for f in "$prefix/bin/mizzara" "$desktop" "$metainfo" "$icon" \
         "$prefix/share/mizzara/art/title_logo.svg" "$prefix/share/mizzara/levels/ep1/level01.tmj"; do
  [ -e "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ "$(find "$prefix/share/mizzara" -name '*.svg' | wc -l)" -eq "$(find "$source/assets" -name '*.svg' | wc -l)" ] ||
  fail "share/mizzara does not hold every picture of assets/"

# --- the menu entry, its icon and the AppStream data ------------------------------------------
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $id.desktop"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt" >&2; fail "appstreamcli refuses $id.metainfo.xml"; }
grep -qx "Exec=mizzara" "$desktop" || fail "the menu entry does not start mizzara"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the icon $id"
grep -qx "Categories=Game;LogicGame;" "$desktop" || fail "the menu entry is not in Game;LogicGame;"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the AppStream data does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream id is not $id"
grep -q '<content_rating type="oars-' "$metainfo" || fail "the AppStream data has no content rating"
shots=$(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|</image>||; s|.*/||') || true
[ -n "$shots" ] || fail "the AppStream data shows no screenshots"
for shot in $shots; do
  [ -f "$source/docs/screenshots/$shot" ] || fail "screenshot $shot is not in docs/screenshots/"
done

# --- one version everywhere --------------------------------------------------------------------
project=$(sed -n 's/^project(Mizzara VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$("$prefix/bin/mizzara" --version)" = "mizzara $project" ] || fail "mizzara --version does not print mizzara $project"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | sed -n '1s/.*"\(.*\)"/\1/p') || true
[ "$release" = "$project" ] || fail "the newest AppStream release is $release, the game is $project"

# --- the installed game finds its own files ----------------------------------------------------
home=$work/home
mkdir -p "$home"
Run() { # Run EXECUTABLE NAME: the main menu with an empty environment, headless
  printf 'wait 1\nscreenshot %s\nquit\n' "$work/$2.png" >"$work/$2.txt"
  env -i HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$1" --headless --script "$work/$2.txt" --trace "$work/$2.jsonl" >"$work/$2.out" 2>&1 ||
    { cat "$work/$2.out" >&2; fail "$1 did not run the main menu"; }
}
Run "$prefix/bin/mizzara" installed
trace=$work/installed.jsonl
grep -q '"event":"scene".*"name":"MainMenu"' "$trace" || fail "the installed game did not open the main menu"
grep -qF "\"text\":\"Assets: $prefix/share/mizzara\"" "$trace" ||
  { grep '"event":"log"' "$trace" >&2; fail "the installed game did not read its files from $prefix/share/mizzara"; }
if grep -E '"level":"(warning|error)"' "$trace" >&2; then fail "the installed game complained"; fi
[ -d "$home/.local/share/Mizzara/Mizzara" ] || fail "the installed game kept no data in HOME"
rm -rf "$home/.local"
Run "$build/mizzara" built
cmp -s "$work/installed.png" "$work/built.png" || fail "the installed game draws the main menu unlike the build folder's game"

# --- the Debian package ------------------------------------------------------------------------
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.txt" 2>&1) ||
  { cat "$work/cpack.txt" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/deb/mizzara_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = mizzara ] || fail "the package is not called mizzara"
[ "$(dpkg-deb -f "$deb" Version)" = "$project" ] || fail "the package's version is not $project"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(echo "$depends" | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g')
has() { grep -qx -- "$1" <<<"$names"; } # a here-string: with pipefail, echo into an early-exiting grep -q can die of SIGPIPE
# The libraries the game is written on, and the font it draws in.
for p in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 librsvg2-2 libfontconfig1 libbox2d2 fonts-dejavu-core; do
  has "$p" || fail "the package does not depend on $p (Depends: $depends)"
done
# Every library the executable loads by name comes from a package it depends on.
OwnerOf() { # the Debian package holding a library file, under any of the names merged /usr gives it
  local p o
  for p in "$1" "$(readlink -f "$1")" "/usr$1" "${1#/usr}"; do
    o=$(dpkg -S "$p" 2>/dev/null | grep -v '^diversion' | head -n 1 | cut -d: -f1) || true
    if [ -n "$o" ]; then echo "$o"; return; fi
  done
}
loaded=$(ldd "$build/mizzara")
for lib in $(readelf -d "$build/mizzara" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(echo "$loaded" | awk -v l="$lib" '$1 == l {print $3; exit}')
  owner=$(OwnerOf "$path")
  [ -n "$owner" ] || fail "no Debian package holds $lib ($path)"
  has "$owner" || fail "the package does not depend on $owner, which holds $lib"
done
if echo "$names" | grep -- '-dev$' >&2; then fail "the package depends on development packages"; fi
root=$work/deb-root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/mizzara usr/share/applications/$id.desktop usr/share/icons/hicolor/scalable/apps/$id.svg \
         usr/share/metainfo/$id.metainfo.xml usr/share/mizzara/art/title_logo.svg; do
  [ -e "$root/$f" ] || fail "the package does not hold /$f"
done
[ "$("$root/usr/bin/mizzara" --version)" = "mizzara $project" ] || fail "the packaged game does not print its version"
rm -rf "$home/.local"
Run "$root/usr/bin/mizzara" packaged
grep -qF "\"text\":\"Assets: $root/usr/share/mizzara\"" "$work/packaged.jsonl" || fail "the packaged game does not find its files in usr/share/mizzara"
cmp -s "$work/packaged.png" "$work/built.png" || fail "the packaged game draws the main menu unlike the build folder's game"

echo "check-install: installed, validated, started and packaged mizzara $project ($(basename "$deb"))"

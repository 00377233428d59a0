#!/usr/bin/env bash
# Installs the Debian packages Mizzara builds and runs with; does nothing when they are all there.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev librsvg2-dev libfontconfig-dev fonts-dejavu-core fonts-quicksand nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdg-utils
  desktop-file-utils appstream file dpkg-dev
  clang libclang-rt-dev python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"

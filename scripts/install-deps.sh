#!/usr/bin/env bash
# Installs what Quarnel needs to build, test and run on Debian 12. Skips the package
# manager when everything is there already.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libpng-dev libjpeg62-turbo-dev libtiff-dev libwebp-dev libvorbis-dev libogg-dev
  libsquish-dev libsdl2-dev libwxgtk3.2-dev libcairo2-dev
  xvfb xauth fonts-wqy-microhei imagemagick
  openbox libx11-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

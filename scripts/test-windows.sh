#!/usr/bin/env bash
# Cross-builds platform/, engine/ and their tests for 32-bit Windows (mingw-w64) into
# build-win32 and runs every test program under Wine, headless, in a Wine prefix of its own.
# Installs what is missing first (the i386 architecture for wine32 included); skips the package
# manager when everything is there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-win32}"
cd "$root"

packages=(cmake g++-mingw-w64-i686-posix libz-mingw-w64-dev googletest wine wine32:i386)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_ENGINE_ONLY=ON
cmake --build "$build" -j "$(nproc)"

# No display and no console output of Wine's own; no offers to install Mono or Gecko.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wineserver -k 2>/dev/null || true  # left over from a run that was cut short
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init
wineserver -w
# One Wine server for the prefix stays up through every test (one that ends between two test
# programs can be found by the next one while it goes, which then fails to start), and it ends
# with the script, whatever the tests' outcome. Its services start here, so that none of them
# holds the output of a test program that ctest waits to see closed.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1
(cd "$build" && ctest --output-on-failure -j "$(nproc)")

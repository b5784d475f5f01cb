#!/usr/bin/env bash
# build-windows.sh <triple> <build folder> [engine]: cross-builds Quarnel for Windows with
# mingw-w64, for i686-w64-mingw32 (the system's own) or x86_64-w64-mingw32.
# - Without "engine": the whole program in <build folder>/bin (Quarnel.exe, and Plugins\ with
#   texconv.exe, LANGDLL_ENU.dll and langeng.json) and every test, against the libraries that
#   scripts/windows-libraries.sh builds (or finds already built) for the triple.
# - With "engine": platform/, engine/ and their tests only, which need none of those libraries.
# One build serves both the tests under Wine and the package. Installs the cross compilers and
# GoogleTest's sources when missing. QUARNEL_BUILD_JOBS sets the parallelism (all cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
triple="${1:-}"
build="${2:-}"
scope="${3:-whole}"
case "$triple" in
  i686-w64-mingw32) debian_arch=i686 ;;
  x86_64-w64-mingw32) debian_arch=x86-64 ;;
  *) echo "usage: $0 i686-w64-mingw32|x86_64-w64-mingw32 <build folder> [engine]" >&2; exit 2 ;;
esac
[ -n "$build" ] || { echo "usage: $0 <triple> <build folder> [engine]" >&2; exit 2; }
case "$scope" in whole | engine) ;; *) echo "$0: unknown scope \"$scope\" (leave it out, or engine)" >&2; exit 2 ;; esac

# shellcheck source=scripts/missing-packages.sh
source "$root/scripts/missing-packages.sh"
install_missing_packages cmake ninja-build "g++-mingw-w64-$debian_arch-posix" libz-mingw-w64-dev googletest

options=(-DQUARNEL_ENGINE_ONLY=ON)
if [ "$scope" = whole ]; then
  prefix="$(bash "$root/scripts/windows-libraries.sh" "$triple" | tail -n 1)"
  options=(-DQUARNEL_ENGINE_ONLY=OFF -DQUARNEL_BUILD_BENCH=OFF -DQUARNEL_WINDOWS_LIBRARIES="$prefix")
fi
# A folder configured before with another generator is configured anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=Ninja$" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triple.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build" -j "${QUARNEL_BUILD_JOBS:-$(nproc)}"

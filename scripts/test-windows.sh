#!/usr/bin/env bash
# Cross-builds Quarnel for Windows (mingw-w64), runs every test program under Wine, headless, in
# a Wine prefix of its own, then drives the Windows program's windows under Wine
# (tests/windows_program), and packs the 32-bit program (scripts/package-windows.sh). It takes
# one of two roads:
# - 32-bit, where this machine runs 32-bit programs: the whole i686 build in build-win32, run
#   under wine in build-win32/wine-prefix; the package is made from the same build.
# - 64-bit, where it runs none (the kernel refuses every i386 program, wine32's loader among
#   them), or when QUARNEL_WINDOWS_ROAD=64 forces it: the whole suite built for x86_64 in
#   build-win64, run under wine64 in build-win64/wine-prefix (win64), without the tests that only
#   a 32-bit process can run (tests/only_32_bit.cmake), which are listed as not run. The i686
#   build is made all the same (a build error still fails) and its stand-in codec DLL's exports
#   are checked with objdump: the whole program and the package when the i686 libraries are
#   built already, else only platform/, engine/ and their tests, for building the libraries of
#   both targets from nothing does not fit CI's time; the output then says the package was not
#   built.
# Which machine this is, is found by running a tiny i386 Linux program, never from the
# architecture's name. One line says which suite ran and why, one whether the package was made.
# Installs what is missing first (the i386 architecture for wine32 included); skips the package
# manager when everything is there.
# Usage: [QUARNEL_WINDOWS_ROAD=64] bash scripts/test-windows.sh [build-win32 [build-win64]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-win32}"
build32="$build"
build64="${2:-$root/build-win64}"
cd "$root"

case "${QUARNEL_WINDOWS_ROAD:-}" in
  "" | 64) ;;
  *) echo "QUARNEL_WINDOWS_ROAD is \"$QUARNEL_WINDOWS_ROAD\": leave it unset, or 64 for the 64-bit road" >&2
     exit 2 ;;
esac

# shellcheck source=scripts/missing-packages.sh
source "$root/scripts/missing-packages.sh"
install_missing_packages cmake ninja-build g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
  libz-mingw-w64-dev googletest wine wine32:i386 wine64 xvfb xauth openbox xdotool wmctrl x11-utils \
  imagemagick fonts-wqy-microhei

# shellcheck source=scripts/windows-road.sh
source "$root/scripts/windows-road.sh"

# Checks with objdump that a stand-in codec DLL exports each of the names given, and none of
# the names given after "--".
check_exports() {
  local dll="$1" objdump="$2" name exports absent=0
  shift 2
  exports="$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk 'NR > 1 {print $NF}')"
  for name in "$@"; do
    if [ "$name" = "--" ]; then absent=1; continue; fi
    if grep -qxF -- "$name" <<<"$exports"; then
      [ "$absent" -eq 0 ] && continue
      echo "$(basename "$dll") exports $name, which it must not" >&2
    else
      [ "$absent" -eq 1 ] && continue
      echo "$(basename "$dll") does not export $name" >&2
    fi
    return 1
  done
  echo "Exports of $dll: $(tr '\n' ' ' <<<"$exports")"
}

check_codec_stub_exports() {
  local folder="$1/tests/codec_stub" objdump="$2"
  check_exports "$folder/quarnel_codec_stub.dll" "$objdump" _LW_MemoryDecode@24 _LW_MemoryEncode@24 _LW_Free@4 \
    -- LW_MemoryDecode LW_MemoryEncode LW_Free
  check_exports "$folder/quarnel_codec_stub_without_free.dll" "$objdump" _LW_MemoryDecode@24 _LW_MemoryEncode@24 \
    -- _LW_Free@4 LW_Free
}

if [ "${QUARNEL_WINDOWS_ROAD:-}" = 64 ]; then
  road=64
  why="forced by QUARNEL_WINDOWS_ROAD=64"
else
  if runs_32_bit_programs "$build"; then
    road=32
    why="this machine runs 32-bit programs: $probe_result"
  else
    road=64
    why="this machine does not run 32-bit programs: $probe_result"
  fi
fi

package="no"
if [ "$road" = 32 ]; then
  bash scripts/build-windows.sh i686-w64-mingw32 "$build"
  wine=wine
  package="yes"
  suite="Windows tests: 32-bit suite under wine ($why)"
  package_line="Windows package: $build32/Quarnel-win32.zip"
else
  bash scripts/build-windows.sh x86_64-w64-mingw32 "$build64"
  check_codec_stub_exports "$build64" x86_64-w64-mingw32-objdump
  if bash scripts/windows-libraries.sh i686-w64-mingw32 --existing >/dev/null; then
    bash scripts/build-windows.sh i686-w64-mingw32 "$build"
    package="yes"
    package_line="Windows package: $build32/Quarnel-win32.zip"
  else
    bash scripts/build-windows.sh i686-w64-mingw32 "$build" engine
    package_line="Windows package: not built (the 32-bit libraries are not built on this machine yet, and building them beside the 64-bit ones does not fit; bash scripts/package-windows.sh builds it)"
  fi
  check_codec_stub_exports "$build" i686-w64-mingw32-objdump
  build="$build64"
  # wine64 itself: Debian's "wine" starts the 32-bit loader whenever wine32 is installed.
  wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
  export WINEARCH=win64 WINELOADER="$wine"
  not_run="$(cat "$build/tests/only-32-bit-tests.txt")"
  suite="Windows tests: 64-bit suite under wine64 ($why); not run (only a 32-bit process can run them): ${not_run:-none}"
fi
echo "$suite"
echo "$package_line"

# No display and no console output of Wine's own; no offers to install Mono or Gecko.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wineserver -k 2>/dev/null || true  # left over from a run that was cut short
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init
wineserver -w
# One Wine server for the prefix stays up through every test (one that ends between two test
# programs can be found by the next one while it goes, which then fails to start), and it ends
# with the script, whatever the tests' outcome. Its services start here, so that none of them
# holds the output of a test program that ctest waits to see closed.
wineserver -p
trap 'wineserver -k 2>/dev/null || true; echo "$suite"; echo "$package_line"' EXIT
"$wine" cmd /c exit </dev/null >/dev/null 2>&1
(cd "$build" && ctest --output-on-failure -j "$(nproc)")
wineserver -k 2>/dev/null || true

# The Windows program's windows under Wine, on the same road, in a Wine prefix of their own; the
# driver is built in the Linux build.
bash scripts/test-windows-program.sh "$root/build" "$build32" "$build64"

if [ "$package" = yes ]; then
  bash scripts/package-windows.sh "$build32"
fi

#!/usr/bin/env bash
# test-windows-program.sh [linux build [build-win32 [build-win64]]]: the window tests of the
# Windows program. windows_program_tests, built here in the Linux build, starts Quarnel.exe of a
# Windows build under Wine on a virtual X server with a window manager, drives it with xdotool
# and wmctrl, and reads what it saved with the Linux engine. Screenshots go to
# <windows build>/windows-program-screenshots.
# Road: the 32-bit build under wine where this machine runs 32-bit programs; otherwise, or with
# QUARNEL_WINDOWS_ROAD=64, the x86_64 build under wine64. One line says which and why.
# The Windows builds are made by scripts/build-windows.sh; this script builds only the driver.
# Installs what is missing (Xvfb, openbox, xdotool, wmctrl, xwininfo, ImageMagick, the CJK font
# that Wine falls back to for Chinese text, wine). GTEST_FILTER picks tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
linux_build="$(realpath -m "${1:-$root/build}")"
build32="$(realpath -m "${2:-$root/build-win32}")"
build64="$(realpath -m "${3:-$root/build-win64}")"
# shellcheck source=scripts/windows-road.sh
source "$root/scripts/windows-road.sh"

case "${QUARNEL_WINDOWS_ROAD:-}" in
  "" | 64) ;;
  *) echo "QUARNEL_WINDOWS_ROAD is \"$QUARNEL_WINDOWS_ROAD\": leave it unset, or 64 for the 64-bit road" >&2
     exit 2 ;;
esac

# shellcheck source=scripts/missing-packages.sh
source "$root/scripts/missing-packages.sh"
install_missing_packages xvfb xauth openbox xdotool wmctrl x11-utils imagemagick fonts-wqy-microhei wine wine64

if [ "${QUARNEL_WINDOWS_ROAD:-}" = 64 ]; then
  road=64 why="forced by QUARNEL_WINDOWS_ROAD=64"
elif runs_32_bit_programs "$linux_build"; then
  road=32 why="this machine runs 32-bit programs: $probe_result"
else
  road=64 why="this machine does not run 32-bit programs: $probe_result"
fi
if [ "$road" = 32 ]; then
  build="$build32" triple=i686-w64-mingw32
  install_missing_packages wine32:i386
  wine="$(command -v wine)"
  road_text="32-bit Quarnel.exe under wine ($why)"
else
  build="$build64" triple=x86_64-w64-mingw32
  # wine64 itself: Debian's "wine" starts the 32-bit loader whenever wine32 is installed.
  wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
  export WINEARCH=win64 WINELOADER="$wine"
  road_text="x86_64 Quarnel.exe under wine64 ($why)"
fi
echo "Windows program tests: $road_text"

for file in bin/Quarnel.exe bin/Plugins/texconv.exe tests/codec_stub/quarnel_codec_stub.dll \
            tests/windows_program/glyph_probe.exe; do
  if [ ! -f "$build/$file" ]; then
    echo "$build/$file is missing: build it with" \
         "QUARNEL_BUILD_JOBS=4 bash scripts/build-windows.sh $triple $build" >&2
    exit 1
  fi
done
# Configured afresh: a folder configured before the driver existed has no rule for it yet.
if [ -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$linux_build" >/dev/null
else
  cmake -S "$root" -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$linux_build" --target windows_program_tests -j "${QUARNEL_BUILD_JOBS:-$(nproc)}"

shots="$build/windows-program-screenshots"
rm -rf "$shots"
mkdir -p "$shots"
state="$(mktemp -d)"
server="" manager=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$state"
  echo "Windows program tests: $road_text; screenshots in $shots"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A virtual X server of the run's own (it picks a free display) and a window manager on it.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$state/display" 2>"$state/server.log" &
server=$!
for _ in $(seq 1200); do
  [ -s "$state/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$state/server.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$state/display" ] || { echo "the virtual X server took no clients within 120 s" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$state/display")"
openbox >"$state/openbox.log" 2>&1 &
manager=$!
for _ in $(seq 600); do
  wmctrl -m >/dev/null 2>&1 && break
  kill -0 "$manager" 2>/dev/null || { cat "$state/openbox.log" >&2; exit 1; }
  sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || { echo "openbox did not take the screen within 60 s" >&2; exit 1; }

# A Wine prefix of the run's own kind beside the build. Chinese text is drawn with the host's
# WenQuanYi font (found through fontconfig, nothing copied): as the fallback of Wine's menu and
# message font, and in place of "宋体", which the program's dialogs ask for and Wine lacks.
export WINEPREFIX="$build/wine-prefix-program" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
wineserver -k 2>/dev/null || true  # left over from a run that was cut short
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init </dev/null
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
  /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f </dev/null >/dev/null
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '宋体' /t REG_SZ /d 'WenQuanYi Micro Hei' /f \
  </dev/null >/dev/null
wineserver -w
# One Wine server stays up through every test, so that no test waits for one to start or end.
# Its services start here, so that none of them holds the output of a program that a test runs.
wineserver -p
"$wine" cmd /c exit </dev/null >/dev/null 2>&1

export QUARNEL_WINE="$wine" QUARNEL_WINDOWS_PROGRAM_FOLDER="$build/bin" QUARNEL_SCREENSHOTS="$shots"
export QUARNEL_CODEC_STUB="$build/tests/codec_stub/quarnel_codec_stub.dll"
export QUARNEL_GLYPH_PROBE="$build/tests/windows_program/glyph_probe.exe"
"$linux_build/tests/windows_program_tests" </dev/null

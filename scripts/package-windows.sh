#!/usr/bin/env bash
# package-windows.sh [build folder]: builds Quarnel for 32-bit Windows (scripts/build-windows.sh;
# nothing is rebuilt when the folder is up to date) and packs what a Windows user runs into
# <build folder>/Quarnel-win32.zip (build-win32 by default):
#   Quarnel.exe
#   Plugins\texconv.exe, Plugins\LANGDLL_ENU.dll, Plugins\langeng.json
# The programs are linked statically and stripped. The package is refused when any of them
# imports a DLL that is not part of Windows, or when the game's own codec library is among its
# files: "ZERVLW_32.dll" is the game's, and the user copies it from the game into Plugins\.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-win32}"
triple=i686-w64-mingw32

bash "$root/scripts/build-windows.sh" "$triple" "$build"

program="$build/bin"
stage="$build/package"
archive="$build/Quarnel-win32.zip"
rm -rf "$stage" "$archive"
mkdir -p "$stage/Plugins"
files=(Quarnel.exe Plugins/texconv.exe Plugins/LANGDLL_ENU.dll)
for file in "${files[@]}"; do
  [ -f "$program/$file" ] || { echo "package-windows: $program/$file was not built" >&2; exit 1; }
  "$triple-strip" -o "$stage/$file" "$program/$file"
done
cp "$program/Plugins/langeng.json" "$stage/Plugins/langeng.json"

# What every Windows since XP has in its system folder; anything else would have to be shipped.
system_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll
  ole32.dll oleacc.dll oleaut32.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll
  version.dll winmm.dll winspool.drv ws2_32.dll"
for file in "${files[@]}"; do
  while read -r dll; do
    if ! grep -qw -- "${dll,,}" <<<"$system_dlls"; then
      echo "package-windows: $file imports $dll, which is no Windows system DLL" >&2
      exit 1
    fi
  done < <("$triple-objdump" -p "$stage/$file" | awk '/DLL Name:/ {print $3}')
done
if find "$stage" -iname 'ZERVLW_32*' | grep -q .; then
  echo "package-windows: the game's codec library must not be packed" >&2
  exit 1
fi

(cd "$stage" && cmake -E tar cf "$archive" --format=zip Quarnel.exe Plugins)
echo "package-windows: $archive ($(du -h "$archive" | cut -f1)):"
(cd "$stage" && find . -type f -printf '  %P (%s bytes)\n' | sort)

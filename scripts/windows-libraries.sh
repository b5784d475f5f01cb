#!/usr/bin/env bash
# windows-libraries.sh <triple>: cross-builds the libraries of the Windows build from Debian's own
# source packages, static, for i686-w64-mingw32 or x86_64-w64-mingw32: libpng, libjpeg-turbo,
# libtiff, libwebp, libogg, libvorbis, libsquish and wxWidgets 3.2 (wxMSW). zlib is Debian's
# libz-mingw-w64-dev (its static libz.a, as the toolchain file says).
#
# The last line on stdout is the prefix; everything else goes to stderr. The prefix is
# ${QUARNEL_WINDOWS_CACHE:-/var/cache/quarnel-windows}/<triple>-<hash>, the hash taken over this
# script, the toolchain files, the source packages' versions and the compiler's, so that a changed
# recipe never meets a stale prefix. A prefix that exists is reused as it is; a new one is built in
# a folder beside it and renamed into place only once everything is installed, so a run cut short
# leaves nothing that looks finished. The pkg-config, CMake and wx-config files in it name its
# absolute path: use the prefix where it is. The sources are kept in <cache>/sources.
# QUARNEL_BUILD_JOBS sets the build's parallelism (all cores by default).
# With --existing as the second argument nothing is built: it prints the prefix when it is
# there already and fails (status 1) when it is not.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
script="$root/scripts/$(basename "$0")"
triple="${1:-}"
only_existing="no"
case "${2:-}" in
  "") ;;
  --existing) only_existing="yes" ;;
  *) echo "usage: $0 <triple> [--existing]" >&2; exit 2 ;;
esac
case "$triple" in
  i686-w64-mingw32) debian_arch=i686 ;;
  x86_64-w64-mingw32) debian_arch=x86-64 ;;
  *) echo "usage: $0 i686-w64-mingw32|x86_64-w64-mingw32 [--existing]" >&2; exit 2 ;;
esac
toolchain="$root/cmake/toolchain-$triple.cmake"
cache="${QUARNEL_WINDOWS_CACHE:-/var/cache/quarnel-windows}"
sources="$cache/sources"
jobs="${QUARNEL_BUILD_JOBS:-$(nproc)}"
log() { echo "windows-libraries: $*" >&2; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@" >&2; }

# Source packages, in build order (later ones find the earlier ones in the prefix).
source_packages=(libpng1.6 libjpeg-turbo tiff libwebp libogg libvorbis libsquish wxwidgets3.2)

# --- What the build runs on -------------------------------------------------------------------
tool_packages=(cmake ninja-build nasm make pkg-config dpkg-dev libz-mingw-w64-dev
  "gcc-mingw-w64-$debian_arch-posix" "g++-mingw-w64-$debian_arch-posix")
missing=()
for package in "${tool_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi

# --- deb-src lines mirroring the machine's deb sources ------------------------------------------
# One stanza of Types: deb-src per enabled deb source that has none yet, from the deb822 files
# and the one-line lists alike.
deb_src_file=/etc/apt/sources.list.d/quarnel-deb-src.sources
mirror_deb_sources() {
  local files=()
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && [ "$file" != "$deb_src_file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] && awk '
    function flush() {
      if (n && types ~ /(^| )deb( |$)/ && types !~ /deb-src/ && tolower(enabled) != "no") {
        printf "Types: deb-src\n"
        for (i = 1; i <= n; i++) if (key[i] != "types" && key[i] != "architectures" && key[i] != "enabled") printf "%s", text[i]
        printf "\n"
      }
      n = 0; types = ""; enabled = ""
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (n) text[n] = text[n] $0 "\n"; next }
    {
      field = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", value)
      n++; key[n] = field; text[n] = $0 "\n"
      if (field == "types") types = value
      if (field == "enabled") enabled = value
    }
    END { flush() }' "${files[@]}"
  local lists=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do [ -f "$file" ] && lists+=("$file"); done
  [ ${#lists[@]} -gt 0 ] && awk '
    { sub(/#.*/, "") }
    $1 == "deb-src" { sub(/^deb-src[ \t]+(\[[^]]*\][ \t]+)?/, ""); split($0, f); have[f[1] " " f[2]] = 1 }
    $1 == "deb" { line[++n] = $0 }
    END {
      for (i = 1; i <= n; i++) {
        $0 = line[i]; signed = ""
        if (match($0, /\[[^]]*\]/)) {
          options = substr($0, RSTART + 1, RLENGTH - 2); $0 = substr($0, 1, RSTART - 1) substr($0, RSTART + RLENGTH)
          if (match(options, /signed-by=[^ \t]+/)) signed = substr(options, RSTART + 10, RLENGTH - 10)
        }
        if (have[$2 " " $3]) continue
        components = ""; for (j = 4; j <= NF; j++) components = components " " $j
        printf "Types: deb-src\nURIs: %s\nSuites: %s\n", $2, $3
        if (components != "") printf "Components:%s\n", components
        if (signed != "") printf "Signed-By: %s\n", signed
        printf "\n"
      }
    }' "${lists[@]}"
  return 0
}
wanted="$(mirror_deb_sources)"
if [ -n "$wanted" ] && [ "$wanted" != "$(cat "$deb_src_file" 2>/dev/null)" ]; then
  log "adding deb-src lines in $deb_src_file"
  printf '%s\n' "$wanted" | $sudo tee "$deb_src_file" >/dev/null
  # A third-party source without source packages may fail here; Debian's are what we need.
  apt_get update || log "apt-get update reported a failure; going on with the lists it fetched"
fi

# --- Sources: the newest version that can be fetched, kept in $sources -------------------------
declare -A version_of source_dir_of
versions_of() {  # every version apt knows for a source package, newest first
  local list=() sorted=() version i
  mapfile -t list < <(apt-cache showsrc "$1" 2>/dev/null |
    awk -v p="$1" '/^Package:/ { name = $2 } /^Version:/ && name == p { print $2 }' | sort -u)
  for version in "${list[@]}"; do
    for ((i = 0; i < ${#sorted[@]}; i++)); do dpkg --compare-versions "$version" gt "${sorted[i]}" && break; done
    sorted=("${sorted[@]:0:i}" "$version" "${sorted[@]:i}")
  done
  [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}
fetch_source() {  # <package>: sets version_of and source_dir_of, fetching when not kept yet
  local package="$1" versions version kept fetch
  versions="$(versions_of "$package")"
  if [ -z "$versions" ] && [ "$updated_for_sources" = no ]; then
    updated_for_sources=yes
    apt_get update || true
    versions="$(versions_of "$package")"
  fi
  [ -n "$versions" ] || { log "apt knows no source package $package (are deb-src lines missing?)"; exit 1; }
  while read -r version; do
    kept="$sources/${package}_${version//:/%}"  # an epoch's colon would split search paths
    if [ ! -f "$kept/.unpacked" ]; then
      # The newest update sometimes has no .dsc to fetch: then the one before it is taken.
      fetch="$(mktemp -d "$sources/.fetch-XXXXXX")"
      log "fetching $package $version"
      if (cd "$fetch" && apt-get source -q --only-source "$package=$version" </dev/null >&2); then
        find "$fetch" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' >"$fetch/.unpacked"
        rm -rf "$kept"
        mv "$fetch" "$kept"
      else
        rm -rf "$fetch"
        log "$package $version cannot be fetched; trying the version before it"
        continue
      fi
    fi
    version_of[$package]="$version"
    source_dir_of[$package]="$kept/$(head -n 1 "$kept/.unpacked")"
    return 0
  done <<<"$versions"
  log "no version of $package could be fetched"
  exit 1
}
updated_for_sources=no
fetch_start="$(date +%s)"
mkdir -p "$sources"
exec 8>"$cache/sources.lock"
flock 8  # the sources are shared by both triples
for package in "${source_packages[@]}"; do fetch_source "$package"; done
exec 8>&-
log "sources ready in $(($(date +%s) - fetch_start))s"

# --- The prefix's name -------------------------------------------------------------------------
recipe() {
  echo "triple $triple"
  for package in "${source_packages[@]}"; do echo "source $package ${version_of[$package]}"; done
  for package in libz-mingw-w64-dev "mingw-w64-$debian_arch-dev" "binutils-mingw-w64-$debian_arch" \
    "gcc-mingw-w64-$debian_arch-posix" "g++-mingw-w64-$debian_arch-posix"; do
    echo "tool $package $(dpkg-query -W -f='${Version}' "$package")"
  done
  echo "script $(sha256sum <"$script" | cut -d' ' -f1)"
  echo "toolchain $(sha256sum <"$toolchain" | cut -d' ' -f1)"
  echo "toolchain-common $(sha256sum <"$root/cmake/mingw-w64-common.cmake" | cut -d' ' -f1)"
}
hash="$(recipe | sha256sum | cut -c1-16)"
prefix="$cache/$triple-$hash"

exec 9>"$cache/$triple.lock"
flock 9  # one build per triple at a time; a second run waits and then finds the prefix
if [ -d "$prefix" ]; then
  log "reusing $prefix"
  echo "$prefix"
  exit 0
fi
if [ "$only_existing" = yes ]; then
  log "no prefix $prefix yet"
  exit 1
fi

# Under the lock, any build folder of this triple left behind is from a run that was cut short.
rm -rf "$cache/.$triple-"*.partial
work="$cache/.$triple-$hash.partial"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"         # installs land in $stage$prefix and move to $prefix at the end
staged="$stage$prefix"
mkdir -p "$staged" "$work/build"
timings="$work/timings"
: >"$timings"

# A toolchain over the project's own that also finds what is staged so far, and runs nothing
# built for Windows while configuring.
cat >"$work/toolchain.cmake" <<EOF
include("$toolchain")
list(PREPEND CMAKE_FIND_ROOT_PATH "$staged")
unset(CMAKE_CROSSCOMPILING_EMULATOR)
EOF
export PKG_CONFIG_LIBDIR="$staged/lib/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$stage"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }
record() {  # <name> <configure start> <build start> <end>
  local line
  line="$(printf '%-14s configure %4ss  build %4ss  (-j%s)' "$1" "$(elapsed "$2" "$3")" "$(elapsed "$3" "$4")" "$jobs")"
  log "$line"
  echo "$line" >>"$timings"
}

cmake_library() {  # <source package> <name> [CMake options...]
  local source="${source_dir_of[$1]}" name="$2" build="$work/build/$2" t0 t1 t2
  shift 2
  log "building $name"
  t0="$(now)"
  cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
    { tail -n 40 "$build.log" >&2; exit 1; }
  t1="$(now)"
  { cmake --build "$build" -j "$jobs" && DESTDIR="$stage" cmake --install "$build"; } >>"$build.log" 2>&1 ||
    { tail -n 40 "$build.log" >&2; exit 1; }
  t2="$(now)"
  record "$name" "$t0" "$t1" "$t2"
}

# --- The libraries -----------------------------------------------------------------------------
cmake_library libpng1.6 libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
  -Dld-version-script=OFF
# Without nasm the SIMD code would quietly be left out.
cmake_library libjpeg-turbo libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DREQUIRE_SIMD=ON \
  -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
rm -f "$staged"/bin/*.exe  # its command-line tools, which it always builds
# libtiff's own codecs stay (the reader refuses by name whatever is not configured); of the
# external ones only zlib (Deflate, PixarLog) and libjpeg (JPEG, old JPEG).
cmake_library tiff libtiff -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
  -Dtiff-opengl=OFF -Dcxx=OFF -Dsphinx=OFF -Dld-version-script=OFF \
  -Dzlib=ON -Djpeg=ON -Dold-jpeg=ON -Djpeg12=OFF \
  -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlibdeflate=OFF -Dlerc=OFF
for feature in ZIP_SUPPORT JPEG_SUPPORT; do
  grep -q "#define $feature 1" "$staged/include/tiffconf.h" ||
    { log "libtiff was configured without $feature"; exit 1; }
done
cmake_library libwebp libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
  -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
cmake_library libogg libogg -DINSTALL_DOCS=OFF
cmake_library libvorbis libvorbis
# Upstream's SSE2 switch does nothing for Windows; Debian's Linux library has SSE2 on, and the
# Windows one compresses blocks through the same code only when it is set by hand.
cmake_library libsquish libsquish -DBUILD_SQUISH_WITH_OPENMP=OFF -DBUILD_SQUISH_EXTRA=OFF \
  -DCMAKE_CXX_FLAGS="-DSQUISH_USE_SSE=2 -msse2"

# wxMSW with what the workbench uses (core, base and the controls in them). Pictures reach the
# screen as our own decoded pixels, so wx reads no image files: no png/jpeg/tiff in it, and then
# no SVG device context either. Without expat there is no wxXML, which only XRC needs.
wx_source="${source_dir_of[wxwidgets3.2]}"
wx_build="$work/build/wxwidgets"
mkdir -p "$wx_build"
log "building wxwidgets"
t0="$(now)"
(cd "$wx_build" && "$wx_source/configure" --host="$triple" --build="$("$wx_source/config.guess")" \
  --prefix="$prefix" --with-msw --disable-shared --disable-tests \
  CC="$triple-gcc-posix" CXX="$triple-g++-posix" WINDRES="$triple-windres" \
  --with-zlib=sys --with-regex=builtin --without-libpng --without-libjpeg --without-libtiff \
  --without-liblzma --without-expat --without-opengl --without-libcurl --disable-svg \
  --disable-webview --disable-mediactrl --disable-stc --disable-propgrid --disable-ribbon --disable-aui \
  --disable-html --disable-htmlhelp --disable-xrc --disable-richtext --disable-sockets \
  --disable-webrequest --disable-secretstore --disable-debugreport) >"$wx_build.log" 2>&1 ||
  { tail -n 40 "$wx_build.log" >&2; exit 1; }
t1="$(now)"
{ make -C "$wx_build" -j "$jobs" && make -C "$wx_build" install DESTDIR="$stage"; } >>"$wx_build.log" 2>&1 ||
  { tail -n 40 "$wx_build.log" >&2; exit 1; }
t2="$(now)"
record wxwidgets "$t0" "$t1" "$t2"

rm -rf "$staged/share/doc" "$staged/share/man"

# --- Into place --------------------------------------------------------------------------------
# Nothing installed may point into the build folder, which goes away.
if grep -rlI --fixed-strings "$work" "$staged" >"$work/leaks"; then
  log "these files name the build folder:"; cat "$work/leaks" >&2; exit 1
fi
{ recipe; echo; cat "$timings"; } >"$staged/quarnel-windows-libraries.txt"
mv "$staged" "$prefix"
log "built $prefix ($(du -sh "$prefix" | cut -f1))"
echo "$prefix"

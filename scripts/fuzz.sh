#!/usr/bin/env bash
# fuzz.sh [seconds per target, default 30]: builds the libFuzzer targets with clang in
# build-fuzz (AddressSanitizer and UndefinedBehaviorSanitizer on), writes each target's seed
# corpus, and runs every target for the given time. Exits non-zero when a target crashes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"
jobs="${QUARNEL_FUZZ_JOBS:-3}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUARNEL_BUILD_FUZZ=ON -DQUARNEL_BUILD_UI=OFF -DQUARNEL_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target quarnel_fuzz_targets

status=0
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if [ -x "$build/fuzz/${name}_seeds" ]; then
    "$build/fuzz/${name}_seeds" "$corpus"
  fi
  echo "== $name for ${seconds}s"
  if ! (cd "$build/fuzz" && ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
        "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2560 -print_final_stats=1 "$corpus"); then
    echo "$name: crashed (see the crash file in $build/fuzz)" >&2
    status=1
  fi
done
exit "$status"

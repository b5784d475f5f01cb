#!/usr/bin/env bash
# fuzz.sh [seconds per target, default 30]: builds the libFuzzer targets with clang in
# build-fuzz (AddressSanitizer and UndefinedBehaviorSanitizer on), writes each target's seed
# corpus, and runs every target for the given time, QUARNEL_FUZZ_JOBS targets at once (default
# 3). Each input is bounded in memory and time: a run that needs more is a finding. Exits
# non-zero when a target crashes, leaks, runs out of its memory or hangs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"
jobs="${QUARNEL_FUZZ_JOBS:-3}"
# Per input: no single allocation above 1 GiB, no more than 2 GiB resident, 25 s at most.
limits=(-rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=25 -max_len=65536)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUARNEL_BUILD_FUZZ=ON -DQUARNEL_BUILD_UI=OFF -DQUARNEL_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target quarnel_fuzz_targets

# Runs one target on its corpus; its output goes to <target>.log beside it.
run_target() {
  local target="$1" seconds="$2" build="$3"
  shift 3
  local name corpus
  name="$(basename "$target")"
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if [ -x "$build/fuzz/${name}_seeds" ] && ! "$build/fuzz/${name}_seeds" "$corpus" >"$build/fuzz/$name.log" 2>&1; then
    echo "== $name: its seed program failed (see $build/fuzz/$name.log)" >&2
    return 1
  fi
  if (cd "$build/fuzz" && ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
      "$target" -max_total_time="$seconds" "$@" -print_final_stats=1 "$corpus") >>"$build/fuzz/$name.log" 2>&1; then
    echo "== $name: ${seconds}s, no finding"
  else
    echo "== $name: FOUND A FAULT (see $build/fuzz/$name.log and the crash file in $build/fuzz)" >&2
    tail -n 60 "$build/fuzz/$name.log" >&2
    return 1
  fi
}
export -f run_target
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan_suppressions.txt"

targets=()
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] && targets+=("$target")
done
echo "== ${#targets[@]} targets, ${seconds}s each, $jobs at a time"
status=0
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {} "$seconds" "$build" "${limits[@]}" || status=1
exit "$status"

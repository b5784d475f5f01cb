#!/usr/bin/env bash
# Installs what is missing, builds Quarnel and runs every test (unit tests, then the window
# tests under Xvfb). With CI=true it then builds and tests once more under AddressSanitizer
# and UndefinedBehaviorSanitizer, runs the batch tests under ThreadSanitizer, and runs every
# fuzz target for a short bounded time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh

bash scripts/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)")

if [ "${CI:-}" = "true" ] || [ "${QUARNEL_SANITIZE:-}" = "1" ]; then
  bash scripts/build.sh build-sanitize -DQUARNEL_SANITIZE=ON -DQUARNEL_BUILD_BENCH=OFF
  (cd build-sanitize &&
   ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   LSAN_OPTIONS="suppressions=$root/tests/support/lsan_suppressions.txt" \
   ctest --output-on-failure -j "$(nproc)")
  # The batch thread and what it shares with the UI thread, under ThreadSanitizer: only the
  # targets the batch tests need are built.
  cmake -S "$root" -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_TSAN=ON \
    -DQUARNEL_BUILD_UI=OFF -DQUARNEL_BUILD_BENCH=OFF
  cmake --build build-tsan -j "$(nproc)" --target batch_tests batch_view_tests
  (cd build-tsan/tests && export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 &&
   ./batch_tests && ./batch_view_tests)
  # A short bounded fuzz run of every libFuzzer target (clang).
  QUARNEL_FUZZ_JOBS="${QUARNEL_FUZZ_JOBS:-$(nproc)}" bash scripts/fuzz.sh "${QUARNEL_FUZZ_SECONDS:-30}"
fi

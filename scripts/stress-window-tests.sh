#!/usr/bin/env bash
# stress-window-tests.sh N [build folder]: runs the window tests N times on cores 0 and 1 while a
# parallel build of the project loads the same two cores, and says how many runs were green.
# Without a build folder it builds into build/ first. Exits non-zero when any run failed.
#   QUARNEL_STRESS_JOBS  tests run at once in each run (default 2)
#   QUARNEL_STRESS_CORES the cores the tests and the load share (default 0,1)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:?usage: stress-window-tests.sh N [build folder]}"
build="${2:-}"
jobs="${QUARNEL_STRESS_JOBS:-2}"
cores="${QUARNEL_STRESS_CORES:-0,1}"

if [ -z "$build" ]; then
  build="$root/build"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j 4
fi
build="$(cd "$build" && pwd)"
logs="$build/stress-window-tests"
load="$logs/load-build"
mkdir -p "$logs"

# The load: the whole project compiled over and over from a clean scratch build folder, on the
# same cores as the tests. It runs in a session of its own so that its compilers end with it.
loader=""
stop_load() {
  if [ -n "$loader" ]; then
    kill -TERM -- "-$loader" 2>/dev/null || true
    wait "$loader" 2>/dev/null || true
    loader=""
  fi
}
trap stop_load EXIT
trap 'exit 130' INT TERM
rm -f "$logs/load.log"
setsid taskset -c "$cores" bash -c '
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_BUILD_BENCH=OFF >/dev/null
  while :; do cmake --build "$2" --clean-first -j 4 >/dev/null 2>&1 || true; echo built; done
' load "$root" "$load" >"$logs/load.log" 2>&1 &
loader=$!
# The runs start once the load compiles: its build folder then has a build file.
for _ in $(seq 1200); do
  [ -f "$load/build.ninja" ] || [ -f "$load/Makefile" ] && break
  kill -0 "$loader" 2>/dev/null || { echo "the load build did not start: see $logs/load.log" >&2; exit 1; }
  sleep 0.1
done

green=0
for run in $(seq "$runs"); do
  log="$logs/run-$run.log"
  started=$(date +%s)
  if (cd "$build" && taskset -c "$cores" ctest -L window -j "$jobs" --output-on-failure) >"$log" 2>&1; then
    green=$((green + 1))
    echo "run $run of $runs: passed in $(( $(date +%s) - started )) s"
  else
    echo "run $run of $runs: FAILED in $(( $(date +%s) - started )) s (log: $log)"
    sed -n '/The following tests FAILED/,$p' "$log" | sed 's/^/    /'
  fi
done
stop_load
echo "$green of $runs green"
[ "$green" -eq "$runs" ]

#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs each; every one prints its ratios at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
# The texture converter's yardstick, wanted by the benchmarks only (never by the tests or CI).
if ! command -v nvcompress >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends libnvtt-bin
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUARNEL_BUILD_UI=OFF
cmake --build build-bench -j "$(nproc)"
for bench in build-bench/bench/*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done

#!/usr/bin/env bash
# Installs what is missing, builds Quarnel and starts the workbench (build/bin/Quarnel).
# On a machine without a display (no DISPLAY set) it runs under xvfb-run, a virtual X server,
# where nobody sees the window; start it from a desktop session to use it.
#
#   bash scripts/run.sh --sample   writes a small synthetic game folder to build/sample-game and
#                                  makes it the game folder in build/bin/Quarnel.ini, so that
#                                  the Open command lists its archive at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

sample=0
if [ "${1:-}" = "--sample" ]; then
  sample=1
  shift
fi

bash scripts/install-deps.sh
bash scripts/build.sh build

program="build/bin/Quarnel"
if [ "$sample" = 1 ]; then
  build/tools/make_sample_game build/sample-game build/bin/Quarnel.ini
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"

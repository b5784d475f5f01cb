#!/usr/bin/env bash
# Installs what is missing, builds Quarnel and starts the workbench (build/bin/Quarnel).
# On a machine without a display (no DISPLAY set) it runs under xvfb-run, a virtual X server,
# where nobody sees the window; start it from a desktop session to use it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
bash scripts/build.sh build

program="build/bin/Quarnel"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"

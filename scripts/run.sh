#!/usr/bin/env bash
# Installs what is missing, builds Quarnel and starts the workbench. Without a display it
# starts under xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
bash scripts/build.sh build

program="build/bin/Quarnel"
if [ ! -x "$program" ]; then
  echo "The build has no workbench window yet (build/bin/Quarnel); the engine and its tests are built."
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"

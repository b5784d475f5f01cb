#!/bin/sh
# program_starts.sh <program> <screenshot.png>: starts the workbench in a fresh program folder
# (a copy of the built one), takes a picture of the screen once it is up, and checks that it
# is still running; then ends it.
set -eu
program="$1"
shot="$2"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/"
cp -r "$(dirname "$program")/Plugins" "$folder/"
"$folder/$(basename "$program")" &
pid=$!
sleep 4
import -window root "$shot"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the workbench ended on its own"
  exit 1
fi
kill "$pid"
wait "$pid" || true
echo "screenshot: $shot"

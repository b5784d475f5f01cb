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
# Under load the first frame can take a while: wait until the screen shows more than the
# empty root window's one colour.
tries=0
while :; do
  sleep 1
  import -window root "$shot"
  [ "$(identify -format %k "$shot")" -gt 1 ] && break
  tries=$((tries + 1))
  if [ "$tries" -ge 120 ]; then
    echo "the workbench showed no window within 120 s"
    exit 1
  fi
done
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the workbench ended on its own"
  exit 1
fi
kill "$pid"
wait "$pid" || true
echo "screenshot: $shot"

#!/bin/sh
# under_xvfb.sh <program> [arguments...]: runs the program on a virtual X server of its own and
# ends the server after it. The server picks a free display itself (-displayfd), so that many
# of these can start at once, as ctest runs them, without two taking the same display.
set -eu
state="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$state/display" 2>"$state/server.log" &
server=$!
# The server writes its display number once it accepts clients; a loaded machine may take a
# while, so the deadline is generous.
tries=0
until [ -s "$state/display" ]; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "the virtual X server ended before it took clients:" >&2
    cat "$state/server.log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  if [ "$tries" -ge 1200 ]; then
    echo "the virtual X server took no clients within 120 s" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$state/display")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (1600x1200, 24-bit), which ends with it. Tests run
# side by side, and the keyboard focus of a display is one for all its programs: on a shared server
# a window that one test activates takes the keys that another test types.
# usage: own-display.sh COMMAND [ARG...]
set -uo pipefail
ready=$(mktemp)
# The server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT
for _ in $(seq 400); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$ready" ]; then
  echo "own-display: the virtual X server did not start" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$ready")" "$@"

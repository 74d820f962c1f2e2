#!/usr/bin/env bash
# Runs the tests that need a display (ctest labels "sdl" and "run") under a private Xvfb
# server, one test at a time (they share the screen, the pointer and the keyboard).
# Usage: tests/xvfb/run-sdl-tests.sh [BUILD_DIR]   (default: build)
set -uo pipefail

build=${1:-build}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

# Xvfb writes its display number to the descriptor once it accepts clients.
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

status=0
ctest --test-dir "$build" -L sdl --output-on-failure || status=1
ctest --test-dir "$build" -L run --output-on-failure || status=1
exit $status

#!/usr/bin/env bash
# Runs the tests that need a display (ctest labels "sdl" and "run") under a private Xvfb
# server, one test at a time (they share the screen, the pointer and the keyboard).
# Usage: tests/xvfb/run-sdl-tests.sh [BUILD_DIR]   (default: build)
set -uo pipefail

build=${1:-build}
source "$(dirname "$0")/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

status=0
ctest --test-dir "$build" -L sdl --output-on-failure || status=1
ctest --test-dir "$build" -L run --output-on-failure || status=1
exit $status

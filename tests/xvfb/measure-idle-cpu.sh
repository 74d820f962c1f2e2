#!/usr/bin/env bash
# Measures how much processor time the program uses while the game waits with nothing due: it
# plays the demo game in a window under a private Xvfb server, lets it settle, and reads its
# user and system time from /proc over ten seconds.
# Usage: tests/xvfb/measure-idle-cpu.sh [BUILD_DIR] [SECONDS]   (default: build, 10)
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
source "$(dirname "$0")/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cp -r "$build/demo/game" "$xvfb_work/game"  # the save file is written there
"$build/src/mirune" --scale 1 "$xvfb_work/game" >"$xvfb_work/mirune.log" 2>&1 &
mirune_pid=$!
sleep 3

ticks() { awk '{ print $14 + $15 }' "/proc/$mirune_pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
kill "$mirune_pid"
wait "$mirune_pid" 2>/dev/null || true

hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle: %d ticks of 1/%d s in %d s = %.2f %% of one core\n", t, hz, s, 100 * t / hz / s }'

#!/usr/bin/env bash
# Measures how much processor time the program uses while the game waits: it plays the demo
# game in a window under a private Xvfb server and reads its user and system time from /proc
# over a span, first at the story's first click wait (whose icon moves every 400 ms), then
# with the message window hidden by a right click (nothing moves).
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

hz=$(getconf CLK_TCK)
measure() {
  local before after
  before=$(awk '{ print $14 + $15 }' "/proc/$mirune_pid/stat")
  sleep "$seconds"
  after=$(awk '{ print $14 + $15 }' "/proc/$mirune_pid/stat")
  awk -v what="$1" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%s: %d ticks of 1/%d s in %d s = %.2f %% of one core\n", what, t, hz, s, 100 * t / hz / s }'
}

measure "click wait"
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --class mirune | head -n1)")"
xdotool mousemove $((X + 320)) $((Y + 200)) click 3
sleep 1
measure "message window hidden"

kill "$mirune_pid"
wait "$mirune_pid" 2>/dev/null || true

#!/usr/bin/env bash
# Measures how much processor time the program uses while the game waits: it plays a story of
# one message in a window under a private Xvfb server and reads its user and system time from
# /proc over a span, first at the message's click wait (whose icon moves every 400 ms), then
# with the message window hidden by a right click (nothing moves), then with the "Message" menu
# of the menu bar dropped down and the pointer still on its title.
# Usage: tests/xvfb/measure-idle-cpu.sh [BUILD_DIR] [SECONDS]   (default: build, 10)
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
source "$(dirname "$0")/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The demo's pictures and a script that shows a picture and one message, then waits; the
# other labels the program needs lead to a last message.
game=$xvfb_work/game
mkdir -p "$game"
{
  printf '*101-10\nCF3,bg_room\n"クリックを待っています。\n'
  printf '*%s\n' 101-11 111-10 211-10 310-10 $(seq -f '999-%02g' 0 16)
  printf '"おわり。\n'
} >"$xvfb_work/script.txt"
"$build/tools/mirune-tool" script "$xvfb_work/script.txt" "$game" >/dev/null
"$build/demo/mirune-demo-pictures" "$game"

"$build/src/mirune" --scale 1 "$game" >"$xvfb_work/mirune.log" 2>&1 &
mirune_pid=$!
# Both processes end with the script, whatever their exit status (set -e holds in the trap).
trap 'kill "$mirune_pid" "$xvfb_pid" 2>/dev/null || true; wait "$mirune_pid" "$xvfb_pid" 2>/dev/null || true; rm -rf "$xvfb_work"' EXIT
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$mirune_pid" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared" >&2; cat "$xvfb_work/mirune.log" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
bar=$((HEIGHT - 480))
sleep 3  # the fade-in and the message's reveal are over

hz=$(getconf CLK_TCK)
measure() {
  local before after
  before=$(awk '{ print $14 + $15 }' "/proc/$mirune_pid/stat")
  sleep "$seconds"
  after=$(awk '{ print $14 + $15 }' "/proc/$mirune_pid/stat")
  awk -v what="$1" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%s: %d ticks of 1/%d s in %d s = %.2f %% of one core\n", what, t, hz, s, 100 * t / hz / s }'
}
# The part of the window below the bar's first title, where its menu drops down.
below_first_title() {
  import -window root -crop "160x120+$X+$((Y + bar))" +repage "png24:$xvfb_work/$1.png"
}

xdotool mousemove $((X + 320)) $((Y + bar + 200))
sleep 1
measure "click wait"

xdotool click 3
sleep 1
measure "message window hidden"

below_first_title closed
xdotool mousemove $((X + 20)) $((Y + bar / 2)) click 1
sleep 1
below_first_title open
changed=$(compare -metric AE "$xvfb_work/closed.png" "$xvfb_work/open.png" null: 2>&1 || true)
[ "$changed" != "0" ] || { echo "the menu did not drop down" >&2; exit 1; }
measure "menu open"

#!/usr/bin/env bash
# Measures how much processor time the program uses while the game waits, on each screen where
# it does: it plays a small story in a window under a private Xvfb server and reads, over a
# span on each screen, the time on a processor of the main thread and of all threads together
# (/proc's schedstat, in nanoseconds). The screens, in order: the message's click wait with
# music playing (its icon moves every 400 ms), the message window hidden by a right click
# (nothing moves), the "Message" menu of the menu bar dropped down, the save screen, the staff
# roll, the title's picture show (after 15 s at rest), the gallery and the recollection menu.
# MIRUNE names the program to measure (default: BUILD_DIR/src/mirune).
# Usage: tests/xvfb/measure-idle-cpu.sh [BUILD_DIR] [SECONDS]   (default: build, 10)
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
mirune=${MIRUNE:-$build/src/mirune}
# shellcheck source=tests/xvfb/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The demo's pictures and music, and a story of one message with music, then the staff roll of
# ending 6, whose click leads to the title; the other labels the program needs lead to a last
# message.
game=$xvfb_work/game
mkdir -p "$game"
{
  printf '*101-10\nMP2\nCF3,bg_room\n"クリックを待っています。\nSR0,6\n'
  printf '*%s\n' 101-11 111-10 211-10 310-10 $(seq -f '999-%02g' 0 16)
  printf '"おわり。\n'
} >"$xvfb_work/script.txt"
"$build/tools/mirune-tool" script "$xvfb_work/script.txt" "$game" >/dev/null
"$build/demo/mirune-demo-pictures" "$game"
cp -r "$build/demo/game/music" "$game/"

"$mirune" --scale 1 "$game" >"$xvfb_work/mirune.log" 2>&1 &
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
[ -r "/proc/$mirune_pid/task/$mirune_pid/schedstat" ] || { echo "no schedstat in /proc" >&2; exit 1; }
sleep 3  # the fade-in and the message's reveal are over

# Nanoseconds on a processor: of the main thread, and of all threads living now.
main_ns() { awk '{ print $1 }' "/proc/$mirune_pid/task/$mirune_pid/schedstat"; }
all_ns() { cat /proc/"$mirune_pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s }'; }
summary=""
measure() {
  local main0 all0 main1 all1 line
  main0=$(main_ns) all0=$(all_ns)
  sleep "$seconds"
  main1=$(main_ns) all1=$(all_ns)
  line=$(awk -v what="$1" -v m=$((main1 - main0)) -v a=$((all1 - all0)) -v s="$seconds" \
    'BEGIN { printf "%-24s main thread %.3f %%, all threads %.3f %% of one core", what ":", 100 * m / (s * 1e9), 100 * a / (s * 1e9) }')
  echo "$line"
  summary+="$line"$'\n'
}

# The pointer to a picture position (the window's picture lies below the bar), and a click
# there with button 1 or the one given.
move_to() { xdotool mousemove $((X + $1)) $((Y + bar + $2)); }
click_picture() { move_to "$1" "$2" && xdotool click "${3:-1}"; }
# The picture as the X server shows it, saved as NAME.png; fails when it is the same as the
# picture saved as the previous name (the screen did not change).
shots=()
shoot() {
  import -window root -crop "640x480+$X+$((Y + bar))" +repage "png24:$xvfb_work/$1.png"
  if [ ${#shots[@]} -gt 0 ]; then
    local last=${shots[-1]} changed
    changed=$(compare -metric AE "$xvfb_work/$last.png" "$xvfb_work/$1.png" null: 2>&1 || true)
    [ "$changed" != "0" ] || { echo "the screen did not change from $last to $1" >&2; exit 1; }
  fi
  shots+=("$1")
}
# The part of the window below the bar's first title, where its menu drops down.
below_first_title() {
  import -window root -crop "160x120+$X+$((Y + bar))" +repage "png24:$xvfb_work/$1.png"
}

move_to 320 200
sleep 1
shoot click-wait
measure "click wait"

click_picture 320 200 3
sleep 1
shoot hidden
measure "message window hidden"
click_picture 320 200 3  # the message window again
sleep 1

below_first_title closed
xdotool mousemove $((X + 20)) $((Y + bar / 2)) click 1
sleep 1
below_first_title open
changed=$(compare -metric AE "$xvfb_work/closed.png" "$xvfb_work/open.png" null: 2>&1 || true)
[ "$changed" != "0" ] || { echo "the menu did not drop down" >&2; exit 1; }
measure "menu open"
xdotool click 1  # its title again closes it
sleep 1
below_first_title closed-again
changed=$(compare -metric AE "$xvfb_work/closed.png" "$xvfb_work/closed-again.png" null: 2>&1 || true)
[ "$changed" = "0" ] || { echo "the menu did not close" >&2; exit 1; }

# The message window's save button, then the screen's "ｅｘｉｔ".
click_picture 123 345
sleep 1
shoot save-screen
measure "save screen"
click_picture 120 300
sleep 1
shoot back-at-the-message

# A click on the text reads on to the staff roll: a fade to black, the ending's picture at 8 s,
# the first page at 10 s and a new one every 7 s.
click_picture 320 420
sleep 11
shoot staff-roll
measure "staff roll"

# A click ends the staff roll at the title; the picture show begins after 15 s at rest.
click_picture 320 100
sleep 3
shoot title
sleep 14
shoot picture-show
measure "title's picture show"

# A click ends the show (one during a picture's transition may go unseen: then another).
same_as() {
  import -window root -crop "640x480+$X+$((Y + bar))" +repage "png24:$xvfb_work/now.png"
  [ "$(compare -metric AE "$xvfb_work/$1.png" "$xvfb_work/now.png" null: 2>&1 || true)" = "0" ]
}
for _ in 1 2 3; do
  click_picture 320 100
  sleep 4
  same_as title && break
done
same_as title || { echo "the picture show did not end at the title" >&2; exit 1; }

# The title's third item opens the gallery, its door leads back. Each item is shot highlighted
# before its click, so that the screen it opens must differ.
open_title_item() {
  move_to 320 "$1"
  sleep 1
  shoot "title-at-$2"
  xdotool click 1
  sleep 3
  shoot "$2"
}
open_title_item 350 gallery
measure "gallery"
click_picture 580 35
sleep 3
move_to 320 100
sleep 1
same_as title || { echo "the gallery's door did not lead to the title" >&2; exit 1; }

# The title's fourth item: the recollection menu.
open_title_item 380 recollection-menu
measure "recollection menu"

echo
echo "$("$mirune" --version 2>/dev/null || echo mirune), $seconds s on each screen:"
printf '%s' "$summary"

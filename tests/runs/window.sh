#!/usr/bin/env bash
# The desktop build under an X server: the window opens with a 640 by 480 client area at
# scale 1 below its menu bar, what the X server shows there equals the engine's window surface
# of a headless run of the same game pixel for pixel, and a second start exits 0 at once.
#   window.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/desktop.sh
. "$source/tests/runs/lib/desktop.sh"
tool=$build/tools/mirune-tool
pictures=$build/demo/mirune-demo-pictures
rm -rf "$work" && mkdir -p "$work/game" "$work/run" "$work/shots"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
# The desktop keeps its record of the messages read in the data folder: the run's own.
export XDG_DATA_HOME=$work/data
[ -n "${DISPLAY:-}" ] || { echo "window.sh: needs an X display (run under xvfb-run)"; exit 1; }

# A game that shows one picture at once and then stands still.
printf '*101-10\nCF2,bg_room\n' > "$work/script.txt"
"$tool" script "$work/script.txt" "$work/game" >/dev/null
"$pictures" "$work/game"

fail() { echo "window.sh: $*"; kill "$pid" 2>/dev/null || true; exit 1; }

"$mirune" --scale 1 "$work/game" &
pid=$!
wid=$(window_of "$pid")
[ -n "$wid" ] || fail "no window appeared"
sleep 1  # let the first frames be presented

eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
[ "$WIDTH" -eq 640 ] || fail "window width $WIDTH, not 640"
bar=$((HEIGHT - 480))
[ "$bar" -ge 0 ] && [ "$bar" -le 40 ] || fail "window height $HEIGHT leaves no 640x480 client area below a menu bar"
import -window root -crop "640x480+$X+$((Y + bar))" +repage "png24:$work/shots/x.png"

# A second start while one runs shows nothing and exits 0 at once.
start=$(date +%s%N)
"$mirune" --scale 1 "$work/game" || fail "second start exited $?"
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed_ms" -lt 2000 ] || fail "second start took $elapsed_ms ms"

kill "$pid"
wait "$pid" 2>/dev/null || true

# The same game headless, shot at the same point.
printf 'wait 1000\nshot h.png\n' > "$work/input.txt"
"$mirune" --headless --input "$work/input.txt" --shots "$work/shots" "$work/game" >/dev/null
diff_pixels=$(compare -metric AE "$work/shots/x.png" "$work/shots/h.png" null: 2>&1 || true)
[ "$diff_pixels" = "0" ] || fail "the X server's picture differs from the window surface in $diff_pixels pixels"
echo "window.sh: window 640x$HEIGHT (menu bar $bar), picture equal to the window surface"

#!/usr/bin/env bash
# A session of the demo recorded on the desktop under an X server and played again headless
# shows the same: the desktop run, driven by xdotool from the title through New Game, a subject,
# the story skipped to its first choice list, a choice, a save in slot 1, a load of slot 1 with
# the confirmation's ○ and the quit question, with Enter, the skip key, a menu command and the
# desktop's own comforts on the way, writes its session with --record and what it showed with
# --transcript; the session played headless on a copy of the game as it was before, with the
# options its heading names, prints that transcript line for line. A headless run's session
# replays the same too.
#   record.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/desktop.sh
. "$source/tests/runs/lib/desktop.sh"
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
rm -rf "$work" && mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
export XDG_DATA_HOME=$work/data
[ -n "${DISPLAY:-}" ] || { echo "record.sh: needs an X display (run under xvfb-run)"; exit 1; }
copy_game "$build/demo/game" "$work/game-x"
copy_game "$build/demo/game" "$work/game-h"
shown=$work/desktop-transcript.txt

fail() {
  echo "record.sh: $*"
  kill "$pid" 2>/dev/null || true
  [ -f "$shown" ] && { echo "the desktop showed:"; cat "$shown"; }
  exit 1
}

# At scale 2: the session's places are the picture's, not the window's. Skipping runs on through
# unread messages to the choice list (the run's record of the messages read is a fresh one).
"$mirune" --scale 2 --skip-unread --auto-base 900 --screenshots "$work/pictures" \
  --record "$work/session.txt" --transcript "$shown" "$work/game-x" 2> "$work/desktop-errors.txt" &
pid=$!
wid=$(window_of "$pid")
[ -n "$wid" ] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
[ "$WIDTH" -eq 1280 ] || fail "the window is $WIDTH pixels wide, not 1280 at scale 2"
bar=$((HEIGHT - 960))
left=$X top=$((Y + bar))

# The middle of the picture's pixel (x, y) on the screen. (No --sync: it waits seconds for a
# move to where the pointer already is.)
at() { xdotool mousemove $((left + 2 * $1 + 1)) $((top + 2 * $2 + 1)); sleep 0.1; }
# A click as a hand gives it, the button held a moment (the opening ends only on such a one).
click() { at "$1" "$2"; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
# Waits up to 20 s for the desktop to have shown $2 lines that match $1.
until_shown() {
  local pattern=$1 count=${2:-1}
  for _ in $(seq 200); do
    [ "$(grep -c -- "$pattern" "$shown" 2>/dev/null || true)" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "the desktop never showed '$pattern' $count time(s)"
}

# The opening, ended by a click, then the title's NEW GAME and the subject 体育.
sleep 3
click 320 200
sleep 6
click 320 290
sleep 3
click 246 80
until_shown '^message' 1
# The first message read on by Enter (the game's own click at the pointer), then the desktop's
# comforts, which the session leaves out: the backlog (Page Up, Esc), the Settings window (F1,
# Esc) and a screenshot (F11).
sleep 1
at 320 200
xdotool key Return
until_shown '^message' 2
sleep 1
xdotool key Prior
sleep 1
xdotool key Escape
sleep 0.5
xdotool key F1
sleep 1
xdotool key Escape
sleep 0.5
xdotool key F11
sleep 0.5
# High Speed from the "Message" menu: its title is the bar's first, the item the fourth of its
# rows, below a separator, each row as high as the bar.
xdotool mousemove $((left + 30)) $((Y + bar / 2)) click 1
sleep 0.3
xdotool mousemove $((left + 60)) $((Y + bar * 103 / 22)) click 1
sleep 0.5
click 320 200
until_shown '^message' 3
# Ctrl held skips up to the choice list.
sleep 1
xdotool keydown ctrl
until_shown '^choices'
xdotool keyup ctrl
read_before=$(grep -c '^message' "$shown")
sleep 1
at 150 370
at 150 392
sleep 0.5
click 150 414
until_shown '^choice 3'
until_shown '^message' $((read_before + 1))
sleep 1.5
# Saved in slot 1 of the save screen, which closes on the save.
click 123 340
sleep 1.5
click 100 94
sleep 1.5
# Read on, then slot 1 loaded again through the load screen and the confirmation's ○.
click 320 200
until_shown '^choices' 2
sleep 1
click 90 340
sleep 1.5
click 100 94
sleep 1.5
click 454 308
sleep 3
# The quit question, answered OK: Enter takes the box's first button.
xdotool key Escape
sleep 1
xdotool key Return

ends_within "$pid" 5 || fail "the program did not end after the quit question was answered OK"
wait "$pid" || fail "the program ended with $?"
grep -q "^mirune: the session is recorded in $work/session.txt" "$work/desktop-errors.txt" ||
  fail "the program did not say where the session is: $(cat "$work/desktop-errors.txt")"

# What the desktop showed: the choice, the message after it twice (once read, once loaded)
# and the quit question.
after_choice=$(grep -A1 '^choice 3' "$shown" | tail -n 1)
[ "$(grep -c -x -F -- "$after_choice" "$shown")" -ge 2 ] ||
  fail "the message saved in slot 1 was not shown again after the load"
grep -q '^box 「ミルネ」終了 | 終了します。よろしいですか。 -> ok$' "$shown" ||
  fail "no quit question answered OK"
ls "$work/pictures"/*.png >/dev/null 2>&1 || fail "F11 wrote no screenshot"
# The session has the menu's command and the skip key, and no line of the comforts' keys.
for line in 'answer ok' 'menu 40015' 'keydown Ctrl' 'keyup Ctrl' 'keydown Enter' 'keyup Enter'; do
  grep -q -x -- "$line" "$work/session.txt" || fail "the session holds no line '$line'"
done

# The session played headless on the game as it was before, with the options its heading names.
heading=$(sed -n 2p "$work/session.txt")
options=${heading#"# began: mirune --headless --input FILE "}
options=${options%" GAME_DIR"}
[ "$options" = "--auto-base 900 --auto-per-character 60 --skip-unread --read-record session.txt.read-record" ] ||
  fail "the session's heading names the options '$options'"
# shellcheck disable=SC2086
(cd "$work" && "$mirune" --headless --input session.txt $options game-h > replayed.txt) ||
  fail "the replay ended with $?"
diff "$shown" "$work/replayed.txt" > "$work/difference.txt" ||
  fail "the replay shows otherwise than the desktop did: $(cat "$work/difference.txt")
the session:
$(cat "$work/session.txt")"
echo "record.sh: the recorded session of $(grep -c . "$work/session.txt") lines replays the desktop's $(grep -c . "$shown") lines"

# A headless run recorded too: the demo's whole run (every screen, saves and loads on the way),
# with a record of the messages read that an earlier run began, recorded and played again on a
# fresh copy with the record kept for it, prints the same and leaves the same save file.
for copy in whole-0 whole-1 whole-2 whole-3; do copy_game "$build/demo/game" "$work/$copy"; done
cat > "$work/first.txt" <<'INPUT'
wait 3000
down 320 200
wait 100
up 320 200
wait 6000
click 320 290
wait 2000
click 246 80
wait 2500
INPUT
# It reads further than the whole run does before its skip button.
for _ in $(seq 12); do printf 'click 320 200\nwait 2500\n'; done >> "$work/first.txt"
printf 'answer ok\nkey Esc\n' >> "$work/first.txt"
"$mirune" --headless --input "$work/first.txt" --read-record "$work/read" "$work/whole-0" >/dev/null
"$mirune" --headless --input "$source/tests/runs/demo_full/input.txt" --shots "$work/shots" \
  --read-record "$work/read" --record "$work/whole.txt" "$work/whole-1" > "$work/whole-1.txt" \
  2>/dev/null || fail "the whole run ended with $?"
grep -q -e '--read-record whole.txt.read-record GAME_DIR$' "$work/whole.txt" ||
  fail "the whole run's session names no record for its replay: $(head -n 2 "$work/whole.txt")"
(cd "$work" && "$mirune" --headless --input whole.txt --read-record whole.txt.read-record \
  whole-2 > whole-2.txt) || fail "the whole run's session ended with $?"
cmp -s "$work/whole-1.txt" "$work/whole-2.txt" ||
  fail "the whole run's session shows otherwise: $(diff "$work/whole-1.txt" "$work/whole-2.txt" | head)"
cmp -s "$work/whole-1/mirune.sav" "$work/whole-2/mirune.sav" ||
  fail "the whole run's session saved otherwise"
# Without the record the skip button stops elsewhere: the record is what the replay needed.
"$mirune" --headless --input "$work/whole.txt" "$work/whole-3" > "$work/whole-3.txt"
cmp -s "$work/whole-1.txt" "$work/whole-3.txt" && fail "the record of the messages read changed nothing"
echo "record.sh: the demo's whole run recorded headless replays the same"

#!/usr/bin/env bash
# The signals of a session's end take the program down as the window's destruction does: it
# asks nothing, exits 0, and the save file holds the settings chosen during the run (High
# Speed and Speedy Fade), which only the way out writes. Headless, SIGTERM during a long wait
# of its input; the desktop build under an X server, after the settings were picked from the
# menu bar with the keyboard, SIGHUP, and SIGTERM while the quit question waits for its answer.
#   end_signals.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/desktop.sh
. "$source/tests/runs/lib/desktop.sh"
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
tool=$build/tools/mirune-tool
pictures=$build/demo/mirune-demo-pictures
rm -rf "$work" && mkdir -p "$work/run" "$work/story"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
# The desktop keeps its record of the messages read in the data folder: the run's own.
export XDG_DATA_HOME=$work/data
pid=""
fail() {
  echo "end_signals.sh: $*"
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}

# Sends signal $1 to the program and waits up to 10 s for it to end; fails unless it exits 0.
end_with() {
  kill -s "$1" "$pid"
  ends_within "$pid" 10 || fail "SIG$1 did not end the program within 10 s"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "after SIG$1 the program exited $status, not 0"
}

# The save file $1 holds High Speed and Speedy Fade.
expect_settings() {
  local told
  told=$("$tool" save "$1")
  grep -q '^  text speed 1 ' <<<"$told" && grep -q '^  fade speed 1 ' <<<"$told" ||
    fail "$2: the save file kept other settings:
$told"
}

# --- Headless -------------------------------------------------------------------------------------
# The demo's title shows its pictures for as long as the clock runs: the long wait takes
# minutes of processor time, and the signal comes during it.
cat > "$work/input.txt" <<'EOF'
menu 40015
menu 40004
# The quit question, answered Cancel: its line tells that the wait has begun.
answer cancel
close
wait 2000000000
EOF
rm -rf "$work/game" && copy_game "$build/demo/game" "$work/game"
env --default-signal=TERM "$mirune" --headless --input "$work/input.txt" "$work/game" > "$work/headless.txt" &
pid=$!
for _ in $(seq 100); do
  grep -q '^box ' "$work/headless.txt" && break
  sleep 0.1
done
grep -q '^box ' "$work/headless.txt" || fail "the headless run did not come to its wait"
end_with TERM
[ "$(grep -c '^box ' "$work/headless.txt")" -eq 1 ] ||
  fail "the headless run asked more than its one question: $(cat "$work/headless.txt")"
expect_settings "$work/game/mirune.sav" "headless, SIGTERM"

# --- The desktop ----------------------------------------------------------------------------------
[ -n "${DISPLAY:-}" ] || fail "needs an X display (run under xvfb-run)"
# A story that shows one picture and stands still, its menus open to the keyboard.
printf '*101-10\nCF2,bg_room\n' > "$work/script.txt"
"$tool" script "$work/script.txt" "$work/story" >/dev/null
"$pictures" "$work/story"
for signal in HUP TERM; do
  rm -f "$work/story/mirune.sav"
  # The signal's own course is the default one here, whatever this script inherited.
  env --default-signal=HUP,TERM "$mirune" --scale 1 "$work/story" &
  pid=$!
  [ -n "$(window_of "$pid")" ] || fail "no window appeared"
  sleep 0.5
  # "Message" drops down at its first item, Normal Skip: High Speed is three below. "Config"
  # drops down at Normal Fade: Speedy Fade is the next.
  xdotool key alt+m Down Down Down Return
  sleep 0.3
  xdotool key alt+c Down Return
  sleep 0.5
  if [ "$signal" = TERM ]; then
    xdotool key Escape  # the quit question: the signal answers it Cancel and goes on
    sleep 0.5
  fi
  # A question on the way out would hold the program until answered: it would not end.
  end_with "$signal"
  expect_settings "$work/story/mirune.sav" "desktop, SIG$signal"
done
echo "end_signals.sh: SIGTERM (headless), SIGHUP and SIGTERM over the quit question (desktop) ended the program as its window's destruction, settings kept"

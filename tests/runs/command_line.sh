#!/usr/bin/env bash
# What the command line refuses before any window opens, and says on standard error: a folder
# that holds no game, a headless run that nothing would end, options of the headless run
# without it, and a second copy while one runs (which still exits 0). No display is needed.
#   command_line.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 work=$3
rm -rf "$work" && mkdir -p "$work/empty" "$work/half" "$work/game" "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "command_line.sh: $*"; exit 1; }

# Runs the program with the arguments; sets $status and $said (its standard error).
run() {
  status=0
  "$mirune" "$@" > "$work/out" 2> "$work/err" || status=$?
  said=$(cat "$work/err")
}

# A folder without the two script files: one line and exit 2, as given or as the working
# directory when none is given.
run "$work/empty"
[ "$status" -eq 2 ] || fail "a folder without a game exited $status"
expected="mirune: $work/empty holds no game (no scene00.bdt or indexw.dat); give the game's folder: mirune GAME_DIR"
[ "$said" = "$expected" ] || fail "a folder without a game said: $said"
status=0
(cd "$work/empty" && "$mirune" > "$work/out" 2> "$work/err") || status=$?
[ "$status" -eq 2 ] || fail "the working directory without a game exited $status"
[ "$(cat "$work/err")" = "mirune: $(cd "$work/empty" && pwd -P) holds no game (no scene00.bdt or indexw.dat); give the game's folder: mirune GAME_DIR" ] ||
  fail "the working directory without a game said: $(cat "$work/err")"

# With one of the two files the game is damaged, not missing: start-up tells it in its box.
printf 'x' > "$work/half/scene00.bdt"
printf 'wait 100\n' > "$work/input.txt"
run --headless --input "$work/input.txt" "$work/half"
[ "$status" -ne 2 ] || fail "a folder with scene00.bdt alone was refused on the command line: $said"
case $said in *"holds no game"*) fail "a folder with scene00.bdt alone said: $said" ;; esac

# Headless without an input file, and the headless options without --headless.
printf 'x' > "$work/game/scene00.bdt"
printf 'x' > "$work/game/indexw.dat"
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  run $args "$work/game"
  [ "$status" -eq 2 ] || fail "\"$args\" exited $status"
  case $said in "mirune: $expected"*) ;; *) fail "\"$args\" said: $said" ;; esac
done <<EOF
--headless|--headless needs --input FILE
--input $work/input.txt|--input needs --headless
--shots $work/shots|--shots needs --headless
EOF

# A second copy: the lock of the running one is held, so this one ends at once with exit 0,
# without trying to open a window (there is no display), and says why.
lock=$XDG_RUNTIME_DIR/mirune-$(id -u).lock
status=0
flock "$lock" "$mirune" "$work/game" > "$work/out" 2> "$work/err" || status=$?
[ "$status" -eq 0 ] || fail "a second copy exited $status: $(cat "$work/err")"
[ "$(cat "$work/err")" = "mirune: the game is already running; this second copy ends" ] ||
  fail "a second copy said: $(cat "$work/err")"
echo "command_line.sh: every refusal said why"

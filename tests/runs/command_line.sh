#!/usr/bin/env bash
# What the command line refuses before any window opens, and says on standard error: a folder
# that holds no game, a headless run that nothing would end, options of the headless run
# without it, and a second copy while one runs (which still exits 0). An option's value comes
# as the next argument or after "=", and -h is --help. scripts/play hands mirune its arguments
# as they stand, and gives the demo its folder and a save folder of its own. No display is
# needed.
#   command_line.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
# shellcheck source=../../scripts/play
. "$source/scripts/play"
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

# -h is --help; a value after "=" is the value as the next argument.
run -h
[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "$("$mirune" --help)" ] || fail "-h is not --help"
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  run $args "$work/game"
  [ "$status" -eq 2 ] || fail "\"$args\" exited $status"
  [ "$said" = "mirune: $expected (see mirune --help)" ] || fail "\"$args\" said: $said"
done <<EOF
--scale 0|--scale takes a number from 1 to 16
--scale=0|--scale takes a number from 1 to 16
--depth 12|--depth takes 8, 16, 24 or 32
--depth=12|--depth takes 8, 16, 24 or 32
--screen-width=100|--screen-width takes a number from 640 to 100000
--scale=|--scale needs a value
--save-dir=|--save-dir needs a value
--smooth=1|--smooth takes no value
--filter=blurred|--filter takes nearest, sharp or smooth
--filter=|--filter needs a value
--help=1|--help takes no value
--frobnicate=1|unknown option --frobnicate
EOF

# Every option with a value, in both forms, in a headless run of the demo: the shot and the
# save file go where they were told, not into the game's folder.
mkdir -p "$work/demo"
copy_game "$build/demo/game" "$work/demo/game"
printf 'wait 500\nshot first.png\nanswer ok\nkey Esc\nwait 500\n' > "$work/demo/input.txt"
for form in spaced attached; do
  out=$work/demo/$form
  if [ "$form" = spaced ]; then
    set -- --headless --input "$work/demo/input.txt" --shots "$out/shots" --save-dir "$out/saves" \
      --depth 16 --screen-width 800 --scale 2 --screenshots "$out/pictures"
  else
    set -- --headless --input="$work/demo/input.txt" --shots="$out/shots" --save-dir="$out/saves" \
      --depth=16 --screen-width=800 --scale=2 --screenshots="$out/pictures"
  fi
  run "$@" "$work/demo/game"
  [ "$status" -eq 0 ] || fail "the $form options exited $status: $said"
  [ -f "$out/shots/first.png" ] || fail "the $form options wrote no shot into --shots"
  [ -f "$out/saves/mirune.sav" ] || fail "the $form options kept no save file in --save-dir"
  [ ! -e "$work/demo/game/mirune.sav" ] || fail "the $form options left a save file in the game"
done
cmp -s "$work/demo/spaced/shots/first.png" "$work/demo/attached/shots/first.png" ||
  fail "the two forms of the options showed different pictures"

# scripts/play knows the options that take a value as mirune --help names them.
help_options=$("$mirune" --help | sed -n 's/^  \(--[a-z-]*\) [A-Z][A-Z]* .*/\1/p' | sort)
[ -n "$help_options" ] || fail "mirune --help names no option with a value"
[ "$(printf '%s\n' "${value_options[@]}" | sort)" = "$help_options" ] ||
  fail "scripts/play takes other options for ones with a value than mirune --help: ${value_options[*]}"

# What scripts/play gives mirune: the arguments as they stand, and for the demo --demo (which
# finds the build's demo beside the program and keeps its save and read record in the data
# folder's mirune/demo, or where --save-dir says).
export XDG_DATA_HOME=$work/data
demo=$work/build/demo/game saves=$work/data/mirune/demo
while IFS='>' read -r given expected; do
  # shellcheck disable=SC2086
  play_arguments $given
  made=${mirune_arguments[*]}
  [ "$made" = "$expected" ] || fail "scripts/play $given runs mirune $made, not $expected"
done <<EOF
>--demo
--save-dir $work/mine>--save-dir $work/mine --demo
--save-dir=$work/mine>--save-dir=$work/mine --demo
--screenshots $work/pictures>--screenshots $work/pictures --demo
--scale 2 --smooth>--scale 2 --smooth --demo
--filter sharp $work/game>--filter sharp $work/game
--scale=2 --depth 16>--scale=2 --depth 16 --demo
--headless --input $work/in.txt --shots $work/shots>--headless --input $work/in.txt --shots $work/shots --demo
--scale 2 $work/game>--scale 2 $work/game
$work/game --save-dir $work/mine>$work/game --save-dir $work/mine
EOF

# A save file an earlier scripts/play left in the build's demo folder moves to the save folder,
# unless one is there already.
mkdir -p "$demo"
echo old > "$demo/mirune.sav"
move_old_demo_save "$work/build" > /dev/null
[ ! -e "$demo/mirune.sav" ] && [ "$(cat "$saves/mirune.sav")" = old ] ||
  fail "the build's demo save file did not move to $saves"
echo older > "$demo/mirune.sav"
move_old_demo_save "$work/build" > /dev/null
[ "$(cat "$demo/mirune.sav")" = older ] && [ "$(cat "$saves/mirune.sav")" = old ] ||
  fail "the build's demo save file replaced the one in $saves"
echo "command_line.sh: every refusal said why"

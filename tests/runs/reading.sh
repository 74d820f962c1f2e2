#!/usr/bin/env bash
# A small story read in the desktop build under an X server, driven by xdotool: two messages
# clicked through, a choice taken, the window hidden with the right button, High Speed picked
# from the "Message" menu, Esc answered with OK. At the points where nothing animates, the
# client area that the X server shows equals the window surface of a headless run of the same
# input, pixel for pixel.
#   reading.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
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
[ -n "${DISPLAY:-}" ] || { echo "reading.sh: needs an X display (run under xvfb-run)"; exit 1; }

cat > "$work/script.txt" <<'EOF'
*101-10
CF3,bg_room
"最初のメッセージです。クリックで進みます。
!ミルネ"二番目のメッセージ。名前が付いています。
QS2,1,1
QP右へ行く,左へ行く
QA1-1
"右へ行きました。
G200
QA2-1
"左へ行きました。
*200
"速さを変えると一度に表示されます。
"おわり。
EOF
"$tool" script "$work/script.txt" "$work/game" >/dev/null
"$pictures" "$work/game"
# A first run chooses Normal Speed, which the save file keeps; each run below plays a copy.
printf 'wait 1000\nmenu 40014\nanswer ok\nkey Esc\n' > "$work/prepare.txt"
"$mirune" --headless --input "$work/prepare.txt" "$work/game" >/dev/null
"$tool" save "$work/game/mirune.sav" | grep -q 'text speed 2' || { echo "reading.sh: no Normal Speed"; exit 1; }
cp -r "$work/game" "$work/game-h"
cp -r "$work/game" "$work/game-x"

# The same steps for both runs, one a line: "click X Y", "rclick X Y", "move X Y" in client
# coordinates, "wait MS", "shot NAME", "menu high-speed", "quit".
cat > "$work/steps.txt" <<'EOF'
wait 2500
click 300 200
wait 2500
click 300 200
move 300 250
wait 600
shot choices
move 140 392
wait 600
shot hovered
click 140 392
wait 2500
rclick 300 200
wait 600
shot hidden
rclick 300 200
wait 300
menu high-speed
wait 300
click 300 200
wait 120
shot high-speed
quit
EOF

fail() { echo "reading.sh: $*"; kill "$pid" 2>/dev/null || true; exit 1; }

# --- The headless run -------------------------------------------------------------------------
{
  while read -r verb a b; do
    case $verb in
      wait) echo "wait $a" ;;
      click|rclick|move) echo "$verb $a $b" ;;
      shot) echo "shot h-$a.png" ;;
      menu) echo "menu 40015" ;;
      quit) echo "answer ok"; echo "key Esc" ;;
    esac
  done < "$work/steps.txt"
} > "$work/input.txt"
"$mirune" --headless --input "$work/input.txt" --shots "$work/shots" "$work/game-h" \
  > "$work/transcript.txt"

# --- The desktop run ------------------------------------------------------------------------------
"$mirune" --scale 1 "$work/game-x" &
pid=$!
wid=$(window_of "$pid")
[ -n "$wid" ] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
bar=$((HEIGHT - 480))
[ "$bar" -gt 0 ] || fail "no menu bar above the picture on a wide desktop"
left=$X top=$((Y + bar))

# (No --sync: it waits seconds for a move to where the pointer already is.)
at() { xdotool mousemove $((left + $1)) $((top + $2)); sleep 0.05; }
while read -r verb a b; do
  case $verb in
    wait) sleep "$(awk "BEGIN { print $a / 1000 }")" ;;
    move) at "$a" "$b" ;;
    click) at "$a" "$b"; xdotool click 1 ;;
    rclick) at "$a" "$b"; xdotool click 3 ;;
    shot) import -window root -crop "640x480+$left+$top" +repage "png24:$work/shots/x-$a.png" ;;
    menu)
      # "Message" is the first title of the bar; "High Speed" its fourth item, below a
      # separator. The menu draws its rows as high as the bar.
      xdotool mousemove $((left + 30)) $((Y + bar / 2)) click 1
      sleep 0.3
      xdotool mousemove $((left + 60)) $((Y + bar * 103 / 22)) click 1 ;;
    quit)
      xdotool key Escape
      sleep 0.5
      # The question's box is centred on the picture; OK is its left button.
      at 272 271; xdotool click 1 ;;
  esac
done < "$work/steps.txt"

ends_within "$pid" 5 || fail "the program did not end after the quit question was answered OK"
wait "$pid" || fail "the program ended with $?"

# High Speed was picked in the menu: the desktop run kept it.
"$tool" save "$work/game-x/mirune.sav" | grep -q 'text speed 1' ||
  { echo "reading.sh: the desktop run did not keep High Speed"; exit 1; }

# --- What both showed -----------------------------------------------------------------------------
expected_transcript='message [] 最初のメッセージです。クリックで進みます。
message [ミルネ] 二番目のメッセージ。名前が付いています。
choices 1 右へ行く | 2 左へ行く
choice 2 左へ行く
message [] 左へ行きました。
message [] 速さを変えると一度に表示されます。
box 「ミルネ」終了 | 終了します。よろしいですか。 -> ok'
[ "$(cat "$work/transcript.txt")" = "$expected_transcript" ] ||
  { echo "reading.sh: the headless run showed:"; cat "$work/transcript.txt"; exit 1; }

for name in choices hovered hidden high-speed; do
  diff_pixels=$(compare -metric AE "$work/shots/x-$name.png" "$work/shots/h-$name.png" null: 2>&1 || true)
  [ "$diff_pixels" = "0" ] ||
    { echo "reading.sh: at '$name' the X server's picture differs from the window surface in $diff_pixels pixels"; exit 1; }
done
# The highlight and the hiding did show: the four pictures are not all the same.
[ "$(compare -metric AE "$work/shots/h-choices.png" "$work/shots/h-hovered.png" null: 2>&1 || true)" != "0" ] ||
  { echo "reading.sh: the hovered choice looks like the others"; exit 1; }
[ "$(compare -metric AE "$work/shots/h-hovered.png" "$work/shots/h-hidden.png" null: 2>&1 || true)" != "0" ] ||
  { echo "reading.sh: hiding the window changed nothing"; exit 1; }
echo "reading.sh: story read, choice taken, High Speed picked, quit; pictures equal at 4 points"

#!/usr/bin/env bash
# A game saved in slot 3 during the story comes back in a later run of the program: the first
# run saves through the message window's save button and quits; the second loads slot 3 through
# the load button and the confirmation box, and shows the same message over the same picture.
#   save_and_load.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 work=$3 build=$4
tool=$build/tools/mirune-tool
pictures=$build/demo/mirune-demo-pictures
rm -rf "$work" && mkdir -p "$work/game" "$work/shots"
fail() { echo "save_and_load.sh: $*"; exit 1; }

# The fourth message lies further than the second run's three clicks could reach without the load.
cat > "$work/script.txt" <<'EOF'
*101-10
CF2,bg_room
"最初のメッセージです。
CM0,0,2,0,ch_mirune
!ミルネ"二番目のメッセージです。
CF2,bg_sky
"三番目のメッセージです。
CF2,bg_room
CM320,0,2,1,ch_kaede
!かえで"四番目のメッセージです。
"五番目のメッセージです。
EOF
"$tool" script "$work/script.txt" "$work/game" >/dev/null
"$pictures" "$work/game"

# First run: Normal Speed, on to the fourth message, save it in slot 3 (the third row of the
# save screen), then quit.
cat > "$work/first.txt" <<'EOF'
menu 40014
wait 2000
click 300 200
wait 2000
click 300 200
wait 2000
click 300 200
wait 2000
shot saved.png
click 112 336
wait 300
click 100 134
wait 300
answer ok
close
EOF
"$mirune" --headless --input "$work/first.txt" --shots "$work/shots" "$work/game" > "$work/first.log"
[ "$(stat -c %s "$work/game/mirune.sav")" = 4664 ] || fail "the save file is not 4,664 bytes"
stamp=$(dd if="$work/game/mirune.sav" bs=1 skip=$((424 * 2 + 21)) count=14 2>/dev/null)
[ "$stamp" = "98/07/24 21:05" ] || fail "slot 3 holds no stamp of the headless clock: '$stamp'"
for k in 0 1 3 4 5 6 7 8 9; do
  byte=$(od -An -tu1 -j $((424 * k + 21)) -N1 "$work/game/mirune.sav" | tr -d ' ')
  [ "$byte" = 0 ] || fail "slot $((k + 1)) was written too"
done

# Second run: load slot 3 from the story, answer Yes.
cat > "$work/second.txt" <<'EOF'
wait 2000
click 80 336
wait 300
click 100 134
wait 300
click 450 306
wait 3000
shot loaded.png
EOF
"$mirune" --headless --input "$work/second.txt" --shots "$work/shots" "$work/game" > "$work/second.log"

saved_message=$(grep '^message' "$work/first.log" | tail -n 1)
loaded_message=$(grep '^message' "$work/second.log" | tail -n 1)
[ "$saved_message" = "message [かえで] 四番目のメッセージです。" ] || fail "first run ended on '$saved_message'"
[ "$loaded_message" = "$saved_message" ] || fail "the load shows '$loaded_message'"
if grep -h '^box' "$work/first.log" "$work/second.log" | grep -v '「ミルネ」終了'; then
  fail "a message box other than the quit question"
fi

# The same picture, but for the click-wait icon, which animates on its own clock.
for shot in saved loaded; do
  convert "$work/shots/$shot.png" -fill black -draw 'rectangle 110,410 141,441' "$work/shots/$shot-still.png"
done
difference=$(compare -metric AE "$work/shots/saved-still.png" "$work/shots/loaded-still.png" null: 2>&1 || true)
[ "$difference" = 0 ] || fail "the loaded picture differs from the saved one in $difference pixels"
echo "save_and_load.sh: slot 3 saved and loaded again"

#!/usr/bin/env bash
# The whole program on the headless backend, every screen reached the way a reader reaches it.
# First run: the opening plays to its end by itself; the title menu; New game and the first
# subject; its story, saved in slot 1 from the message window; Return Title from the Option
# menu, which arrives at the title menu; Load of slot 1 from the title; the story read on to its
# staff roll, which a click ends at the title; the gallery and its exit; the recollection menu,
# a scene, Return Menu from the Option menu and the menu's back button; quit from the title.
# Second run: a click ends the opening at once; quit is cancelled, then confirmed.
# The transcripts must be as expected, and screenshots must show the screens' pictures at a few
# checkpoints, compared with the picture files the program read.
#   whole_game.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 work=$3 build=$4
tool=$build/tools/mirune-tool
pictures=$build/demo/mirune-demo-pictures
rm -rf "$work" && mkdir -p "$work/game" "$work/shots" "$work/pictures"
fail() { echo "whole_game.sh: $*"; exit 1; }

# A story of three messages for the first subject that makes scene 0 available and ends at a
# staff roll with an ending picture; scene 0 of the recollection menu.
cat > "$work/script.txt" <<'EOF'
*101-10
T
*101-11
E
*111-10
MP2
CF3,bg_room
"最初のメッセージです。
Z140
CM0,0,2,0,ch_mirune
!ミルネ"二番目のメッセージです。
"三番目のメッセージです。
G190-10
*190-10
SR0,10
*999-00
CF0,bg_sky
"回想の場面です。
R0
R9
EOF
"$tool" script "$work/script.txt" "$work/game" >/dev/null
"$pictures" "$work/game"

# The title menu's bands are at client y 280 (new game), 310 (load), 340 (gallery), 370
# (recollection) and 400 (quit), x 190 to 449. A title entered from the gallery waits until 4 s
# have passed since its menu came.
cat > "$work/first.txt" <<'EOF'
# The opening, unclicked: about eleven seconds, then the logo and the title menu.
wait 5000
shot opening.png
wait 8000
shot title.png
# New game: subject 1 highlighted under the pointer, then chosen.
click 320 290
wait 3000
move 240 80
wait 300
shot new_game.png
click 240 80
wait 3000
click 300 200
wait 3000
shot story.png
# Saved in slot 1 (the save button, then the first row of the save screen).
click 112 336
wait 500
click 100 94
wait 500
# Return Title, confirmed with Yes.
menu 40016
wait 500
click 450 306
wait 1000
shot title_again.png
# Load from the title: the first row of the load screen, confirmed with Yes.
click 320 320
wait 500
click 100 224
wait 500
click 450 306
wait 3000
shot loaded.png
# On to the staff roll; page a stands beside the ending picture from the tenth second.
click 300 200
wait 3000
click 300 200
wait 13000
shot staff_roll.png
click 300 200
wait 1000
shot title_after_roll.png
# The gallery and its exit button.
click 320 350
wait 1500
shot gallery.png
click 580 30
wait 4500
# The recollection menu: scene 0 hovered, then played.
click 320 380
wait 1500
move 400 37
wait 300
shot recollection.png
click 400 37
wait 3000
# Return Menu, confirmed with Yes, back at the recollection menu.
menu 40016
wait 500
click 450 306
wait 1500
shot recollection_again.png
# The back button, and quit from the title.
click 150 385
wait 1000
shot title_last.png
answer ok
click 320 410
wait 1000
EOF
"$mirune" --headless --input "$work/first.txt" --shots "$work/shots" "$work/game" > "$work/first.log"

cat > "$work/second.txt" <<'EOF'
# A click ends the opening at its next frame: the title menu is up long before eleven seconds.
# The opening looks at the press only every 50 ms, so the button is held for 100 ms.
wait 1000
down 300 200
wait 100
up 300 200
wait 1400
shot clicked_title.png
answer cancel
click 320 410
wait 1000
shot quit_cancelled.png
answer ok
click 320 410
wait 1000
EOF
"$mirune" --headless --input "$work/second.txt" --shots "$work/shots" "$work/game" > "$work/second.log"

# --- The transcripts: every message shown, and no message box but the quit question ----------
quit_question='box 「ミルネ」終了 | 終了します。よろしいですか。'
diff -u - "$work/first.log" <<EOF || fail "the first run showed something else than expected"
message [] 最初のメッセージです。
message [ミルネ] 二番目のメッセージです。
message [ミルネ] 二番目のメッセージです。
message [] 三番目のメッセージです。
message [] 回想の場面です。
$quit_question -> ok
EOF
diff -u - "$work/second.log" <<EOF || fail "the second run showed something else than expected"
$quit_question -> cancel
$quit_question -> ok
EOF

# The save: slot 1 holds the stamp of the headless clock, and slot 2 is still empty.
stamp=$(dd if="$work/game/mirune.sav" bs=1 skip=21 count=14 2>/dev/null)
[ "$stamp" = "98/07/24 21:05" ] || fail "slot 1 holds no stamp of the headless clock: '$stamp'"
[ "$(od -An -tu1 -j $((424 + 21)) -N1 "$work/game/mirune.sav" | tr -d ' ')" = 0 ] ||
  fail "slot 2 was written too"

# --- Pixel checkpoints ------------------------------------------------------------------------
# Colours are compared in the 5 bits a channel keeps in the 16-bit picture files.
five_bits() {
  local hex=$1
  printf '%02X%02X%02X' $((0x${hex:0:2} >> 3)) $((0x${hex:2:2} >> 3)) $((0x${hex:4:2} >> 3))
}
pixel() {  # PNG X Y: the colour as RRGGBB
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[hex:p{0,0}]' info: | cut -c1-6
}
# The picture the program loads for NAME on a 24-bit desktop: the 24-bit form when there is one.
picture() {
  local name=$1 png=$work/pictures/$1.png
  if [ ! -f "$png" ]; then
    local file=$work/game/$name.bmp
    [ -f "$file" ] || file=$work/game/$name.zbm
    "$tool" topng "$file" "$png" >/dev/null
  fi
  echo "$png"
}
inverted() {
  local hex=$1
  printf '%02X%02X%02X' $((255 - 0x${hex:0:2})) $((255 - 0x${hex:2:2})) $((255 - 0x${hex:4:2}))
}
# Each line: SHOT X Y PICTURE PX PY [inverted]: the shot's pixel (X, Y) shows the picture's
# pixel (PX, PY), or black for the picture "black", or that pixel inverted.
while read -r shot x y name px py how; do
  [ -n "$shot" ] && [ "${shot:0:1}" != "#" ] || continue
  got=$(five_bits "$(pixel "$work/shots/$shot.png" "$x" "$y")")
  if [ "$name" = black ]; then
    expected=000000
  else
    expected=$(pixel "$(picture "$name")" "$px" "$py")
    [ "${how:-}" = inverted ] && expected=$(inverted "$expected")
    expected=$(five_bits "$expected")
  fi
  [ "$got" = "$expected" ] || fail "$shot.png at ($x, $y) is $got, not $name ($px, $py) $expected ${how:-}"
done <<'EOF'
# The opening draws only above row 380.
opening 10 470 black
opening 630 400 black
# The title menu, no band under the pointer; after the quit question's Cancel the quit band is
# inverted under the pointer.
title 20 20 ptopmenu 20 20
title 200 290 ptopmenu 200 290
title 600 460 ptopmenu 600 460
title_again 20 20 ptopmenu 20 20
title_after_roll 20 20 ptopmenu 20 20
title_last 200 380 ptopmenu 200 380
clicked_title 20 20 ptopmenu 20 20
quit_cancelled 200 410 ptopmenu 200 410 inverted
quit_cancelled 200 380 ptopmenu 200 380
# New game: subject 1's highlight cell over "pclass".
new_game 200 60 pclasswk 40 40
new_game 600 400 pclass 600 400
# The staff roll: page a in the left half, ending picture 10 in the right half.
staff_roll 10 10 pstaffa 10 10
staff_roll 160 200 pstaffa 160 200
staff_roll 480 100 PE_10 160 100
staff_roll 400 400 PE_10 80 400
# The gallery's room, the cells empty: nothing has been seen.
gallery 300 140 PArtRoom 300 140
gallery 90 300 PArtRoom 90 300
# The recollection menu: scene 0's row highlighted and its preview (the top-left cell of
# "pvideop1"); back from the scene, the row in its normal look.
recollection 330 37 pvideowk 254 12
recollection 80 140 pvideop1 10 10
recollection 30 300 pvideo 30 300
recollection_again 330 37 pvideowk 10 12
recollection_again 30 300 pvideo 30 300
EOF

# The slot loaded from the title shows the picture it was saved with, but for the click-wait
# icon, which animates on its own clock.
for shot in story loaded; do
  convert "$work/shots/$shot.png" -fill black -draw 'rectangle 110,410 141,441' "$work/shots/$shot-still.png"
done
difference=$(compare -metric AE "$work/shots/story-still.png" "$work/shots/loaded-still.png" null: 2>&1 || true)
[ "$difference" = 0 ] || fail "the loaded slot differs from the saved story in $difference pixels"
echo "whole_game.sh: start-up to quit through every screen"

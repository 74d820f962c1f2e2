#!/usr/bin/env bash
# The demo game played through on the headless backend by tests/runs/demo_full/input.txt: all
# three subjects, every ending (6 to 14), every recollection scene, saves and loads on the way,
# the gallery complete at the end. The run fails on any message box but the quit question at
# the end (a missing picture shows its retry box), on a story that goes elsewhere than expected
# (a label, flag or question that leads astray), and on screens that do not show their pictures
# where the screenshots are taken. A second, short run on a 16-bit desktop shows the button
# images kept from the compressed button sheet.
#   demo_full.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
here=$source/tests/runs/demo_full
tool=$build/tools/mirune-tool
game=$work/game shots=$work/shots
rm -rf "$work" && mkdir -p "$work/pictures"
copy_game "$build/demo/game" "$game"
fail() { echo "demo_full.sh: $*"; exit 1; }

"$mirune" --headless --input "$here/input.txt" --shots "$shots" "$game" > "$work/transcript.txt"

# Message boxes: only the quit question, answered OK.
grep '^box ' "$work/transcript.txt" > "$work/boxes.txt" || true
printf 'box 「ミルネ」終了 | 終了します。よろしいですか。 -> ok\n' > "$work/expected_boxes.txt"
diff -u "$work/expected_boxes.txt" "$work/boxes.txt" || fail "message boxes other than the quit question"

# The endings, in the order the input reaches them, each by the title its story shows.
grep '^large ' "$work/transcript.txt" | grep -E '\] (ゴールの先で|ふたりの朝|それぞれのスタート|夕焼けの色|コートの絵|白いキャンバス|観察日記のつづき|潮風の約束|三人の水槽)$' \
  > "$work/endings.txt" || true
cat > "$work/expected_endings.txt" <<'EOF'
large [佐藤] ゴールの先で
large [ゆい] ふたりの朝
large [] それぞれのスタート
large [りほ] 夕焼けの色
large [あや] コートの絵
large [] 白いキャンバス
large [ゆき] 観察日記のつづき
large [なみ] 潮風の約束
large [] 三人の水槽
EOF
diff -u "$work/expected_endings.txt" "$work/endings.txt" || fail "the endings are not the nine expected"
closings=$(grep -c '回想モードを終了します。$' "$work/transcript.txt" || true)
[ "$closings" = 16 ] || fail "$closings recollection scenes closed by their own end, not 16 (the 17th is left by Return Menu)"

# Everything the reader was shown, line by line.
diff -u "$here/expected.txt" "$work/transcript.txt" > "$work/transcript.diff" ||
  { head -40 "$work/transcript.diff"; fail "the demo showed something else than expected"; }

# The save file: every story picture, ending picture and recollection scene seen.
seen=$("$tool" save "$game/mirune.sav" | grep 'pictures seen' | sed 's/^ *//')
expected_seen="pictures seen (124) $(echo {0..30} {40..71} {80..116} {120..126} {140..156})"
[ "$seen" = "$expected_seen" ] || fail "the save file says '$seen', not '$expected_seen'"

# --- Screenshots against the pictures the program read ---------------------------------------
picture() {  # NAME: the first form the 24-bit loader takes, as PNG
  local name=$1 file
  for file in "$game/$name.bmp" "$game/$name.zbm" "$game/$name.BBM"; do
    if [ -f "$file" ]; then
      "$tool" topng "$file" "$work/pictures/$name.png" >/dev/null
      echo "$work/pictures/$name.png"
      return
    fi
  done
  fail "no picture $name"
}
# same SHOT GEOMETRY PNG GEOMETRY WHAT: the two rectangles hold the same pixels; a 16-bit
# picture's channels may differ by their widening (c << 3 on the surfaces, (c << 3) | (c >> 2)
# in the tool's PNG).
same() {
  convert "$1" -crop "$2" +repage "$work/a.png"
  convert "$3" -crop "$4" +repage "$work/b.png"
  local differing
  differing=$(compare -metric AE -fuzz 3% "$work/a.png" "$work/b.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "$5: $differing pixels differ"
}

buttons=$(picture pmeswinl)
same "$shots/title.png" 640x480+0+0 "$(picture ptopmenu)" 640x480+0+0 "the title menu"
# The load button highlighted: columns 0 to 31, rows 1 to 25 from the bottom of the sheet.
same "$shots/load_button.png" 32x25+75+333 "$buttons" 32x25+0+1 "the highlighted load button"
# The confirmation box's Yes and No: columns 96 and 128, rows 10 to 25 from the bottom.
same "$shots/confirm.png" 32x16+438+302 "$buttons" 32x16+96+1 "the Yes image"
same "$shots/confirm.png" 32x16+502+302 "$buttons" 32x16+128+1 "the No image"
same "$shots/staff_roll.png" 320x480+320+0 "$(picture PE_06)" 320x480+0+0 "ending 6's picture beside the staff roll"
same "$shots/staff_roll.png" 320x480+0+0 "$(picture pstaffa)" 320x480+0+0 "the staff roll's first page"
same "$shots/recollection.png" 244x425+320+25 "$(picture pvideowk)" 244x425+0+0 "the seventeen scenes of the recollection menu"
parts=$(picture PArtWork)
same "$shots/gallery.png" 15x25+107+440 "$parts" 15x25+315+450 "the gallery's hundreds digit 1"
same "$shots/gallery.png" 15x25+123+440 "$parts" 15x25+300+450 "the gallery's tens digit 0"
same "$shots/gallery.png" 15x25+139+440 "$parts" 15x25+300+450 "the gallery's units digit 0"
same "$shots/gallery.png" 175x55+465+424 "$parts" 175x55+465+424 "the badge of a complete gallery"
# The speaker's name in yellow in the message window.
yellow=$(convert "$shots/message.png" -crop 64x16+110+365 +repage -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
  -format '%[fx:round(mean*w*h)]' info:)
[ "$yellow" -gt 20 ] || fail "no speaker name in the message screenshot ($yellow yellow pixels)"

# --- On a 16-bit desktop: the kept button images from the compressed sheet ------------------------
cat > "$work/depth16.txt" <<'EOF'
wait 3000
down 320 200
wait 100
up 320 200
wait 6000
click 320 320
wait 1500
click 100 224
wait 1500
shot confirm16.png
click 454 308
wait 3000
move 90 340
wait 400
shot load_button16.png
answer ok
key Esc
wait 1000
EOF
"$mirune" --headless --depth 16 --input "$work/depth16.txt" --shots "$shots" "$game" > "$work/transcript16.txt"
"$tool" topng "$game/pmeswinl.zbm" "$work/pictures/pmeswinl16.png" >/dev/null
same "$shots/load_button16.png" 32x25+75+333 "$work/pictures/pmeswinl16.png" 32x25+0+1 "the highlighted load button in 16 bits"
same "$shots/confirm16.png" 32x16+438+302 "$work/pictures/pmeswinl16.png" 32x16+96+1 "the Yes image in 16 bits"
same "$shots/confirm16.png" 32x16+502+302 "$work/pictures/pmeswinl16.png" 32x16+128+1 "the No image in 16 bits"
boxes16=$(grep -c '^box ' "$work/transcript16.txt" || true)
[ "$boxes16" = 1 ] || fail "$boxes16 message boxes in the 16-bit run, not only the quit question"

echo "demo_full.sh: every subject, ending and recollection scene played; the gallery is complete"

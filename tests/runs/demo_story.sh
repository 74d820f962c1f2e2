#!/usr/bin/env bash
# The demo game read through twice on the headless backend, once down each branch of its
# choice: what it showed must be the expected transcript.
#   demo_story.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
here=$source/tests/runs/demo_story
rm -rf "$work" && mkdir -p "$work"
cp -r "$build/demo/game" "$work/game"
"$mirune" --headless --input "$here/input.txt" --shots "$work/shots" "$work/game" > "$work/transcript.txt"
if ! diff -u "$here/expected.txt" "$work/transcript.txt"; then
  echo "demo_story.sh: the demo showed something else than expected"
  exit 1
fi
shot=$work/shots/sky.png
[ -s "$shot" ] || { echo "demo_story.sh: no screenshot"; exit 1; }
# Checkpoints of the screenshot, the evening sky behind the message "夕暮れの空。...", taken
# from the demo's pictures: above the window the sky at y 20 and the sun; at y 370 the sky
# (201, 137, 124) just right of the text panel, and in the panel's last column the same sky at
# 60 per cent brightness (5-bit channels 25, 17, 15 become 15, 10, 9).
while read -r x y expected what; do
  got=$(convert "$shot" -crop "1x1+$x+$y" +repage -depth 8 -format '%[hex:p{0,0}]' info:)
  [ "$got" = "$expected" ] || { echo "demo_story.sh: $what at ($x, $y) is $got, not $expected"; exit 1; }
done <<'EOF'
20 20 30408B the sky above the window
500 120 FFF0C8 the sun
547 370 C9897C the sky beside the text panel
546 370 785048 the dimmed text panel
EOF
echo "demo_story.sh: both branches read as expected"

#!/usr/bin/env bash
# The demo played without a mouse: tests/runs/keyboard_route/keys.txt goes from the opening
# through a new game, messages, the skip button, the question loop, a save into slot 1 and its
# load, to Sato's ending and the title again, by the keys alone; mouse.txt plays the same route
# by mouse. The two runs must show the same: every line of the transcript and every screenshot.
#   keyboard_route.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
here=$source/tests/runs/keyboard_route
tool=$build/tools/mirune-tool
rm -rf "$work" && mkdir -p "$work"
fail() { echo "keyboard_route.sh: $*"; exit 1; }

for route in keys mouse; do
  copy_game "$build/demo/game" "$work/game-$route"
  "$mirune" --headless --input "$here/$route.txt" --shots "$work/shots-$route" "$work/game-$route" \
    > "$work/$route.txt"
done

# The keys went where the route goes: the choices of the question loop, the way to Sato's ending,
# and the ending itself, with no message box on the way.
for line in 'choice 3 体育館を見まわす' 'choice 2 ゆいと話す' 'choice 1 佐藤の様子を見に行く' \
  'choice 1 佐藤のところへ行く' 'large [佐藤] ゴールの先で'; do
  grep -qxF "$line" "$work/keys.txt" || fail "the keys' route never showed '$line'"
done
if grep '^box ' "$work/keys.txt"; then fail "a message box on the keys' route"; fi
"$tool" save "$work/game-keys/mirune.sav" | grep -q '^slot 01: saved ' || fail "slot 1 was not saved"

# The same transcript and the same pictures as by mouse.
diff -u "$work/mouse.txt" "$work/keys.txt" || fail "the keys showed something else than the mouse"
shots=0
for shot in "$work"/shots-mouse/*.png; do
  name=$(basename "$shot")
  cmp -s "$shot" "$work/shots-keys/$name" || fail "$name differs between the keys and the mouse"
  shots=$((shots + 1))
done
[ "$shots" = 10 ] || fail "$shots screenshots, not the route's 10"

# The slot loaded shows the choice list it was saved at: the picture and the window below the
# button bar as they were (the bar shows where the pointer is).
for area in 640x330+0+0 520x108+57+358; do
  convert "$work/shots-keys/before_save.png" -crop "$area" +repage "$work/saved.png"
  convert "$work/shots-keys/loaded.png" -crop "$area" +repage "$work/loaded.png"
  differing=$(compare -metric AE "$work/saved.png" "$work/loaded.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the loaded slot differs from the saved game in $area: $differing pixels"
done

echo "keyboard_route.sh: the route by keys showed what the route by mouse shows"

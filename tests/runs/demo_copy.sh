#!/usr/bin/env bash
# The runs that play the build's demo game play it from no saved data, whatever was played in
# the build's demo folder by hand: with a save file there (a used slot, Normal Speed and Eternal
# Skip, which would lead a run elsewhere) and a stray temporary save file, the copy of the
# folder leaves both behind and takes every other file, and each run script that plays the
# build's demo still passes.
#   demo_copy.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
rm -rf "$work" && mkdir -p "$work/build/demo"
fail() { echo "demo_copy.sh: $*"; exit 1; }

# Writes the 32-bit little-endian number $3 at byte $2 of the file $1.
put_number() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)) \
    $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# A build folder whose demo folder a reader has played in: slot 1 saved, the settings Normal
# Speed and Eternal Skip, a write cut short. Its mirune-tool and picture generator are the
# build's.
played=$work/build/demo/game
cp -r "$build/demo/game" "$played"
ln -s "$(cd "$build/tools" && pwd)" "$work/build/tools"
ln -s "$(cd "$build/demo" && pwd)/mirune-demo-pictures" "$work/build/demo/mirune-demo-pictures"
save=$played/mirune.sav
head -c 4664 /dev/zero > "$save"
printf '98/07/15 21:03' | dd of="$save" bs=1 seek=21 conv=notrunc status=none
put_number "$save" 4244 1  # skip kind: eternal skip
put_number "$save" 4248 2  # text speed: normal
cp "$save" "$played/mirune.sav.tmp-4242-0"  # left by a write that was killed
"$build/tools/mirune-tool" save "$save" > "$work/planted.txt"
grep -q '^slot 01: saved 98/07/15 21:03$' "$work/planted.txt" &&
  grep -q '^  skip kind 1 ' "$work/planted.txt" && grep -q '^  text speed 2 ' "$work/planted.txt" ||
  fail "the planted save file is not what it should be: $(cat "$work/planted.txt")"

copy_game "$played" "$work/game"
[ ! -e "$work/game/mirune.sav" ] || fail "the save file came along with the game"
[ ! -e "$work/game/mirune.sav.tmp-4242-0" ] || fail "the temporary save file came along with the game"
differing=$(diff -r -x mirune.sav -x "mirune.sav.tmp-*" "$played" "$work/game") ||
  fail "the copy differs from the game: $differing"

# Every other run script that plays the build's demo, on this build folder.
for script in "$source"/tests/runs/*.sh; do
  name=$(basename "$script" .sh)
  [ "$name" != demo_copy ] && grep -q 'build/demo/game' "$script" || continue
  bash "$script" "$mirune" "$source" "$work/$name" "$work/build" > "$work/$name.log" 2>&1 ||
    fail "$name.sh fails with a save file in the build's demo folder: $(tail -5 "$work/$name.log")"
  echo "demo_copy.sh: $name.sh passes"
done
echo "demo_copy.sh: the runs of the demo play it from no saved data"

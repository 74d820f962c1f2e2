#!/usr/bin/env bash
# The demo's whole run (tests/runs/demo_full/input.txt) played by the WebAssembly build's
# headless program under node and by the native one, each on its own copy of the native build's
# demo game: the transcripts, every screenshot and the save files are the same bytes, and the
# transcript is the one the native run expects.
#   demo_full.sh NODE MIRUNE_JS SOURCE_DIR WORK_DIR NATIVE_BUILD_DIR
set -euo pipefail
node=$1 mirune_js=$2 source=$3 work=$4 native=$5
# shellcheck source=../lib/game.sh
. "$source/tests/runs/lib/game.sh"
input=$source/tests/runs/demo_full/input.txt
fail() { echo "web/demo_full.sh: $*"; exit 1; }
[ -x "$native/src/mirune" ] && [ -d "$native/demo/game" ] ||
  fail "no native build with its demo game in $native"
rm -rf "$work" && mkdir -p "$work"

play() {  # NAME PROGRAM...: plays the input on NAME's copy of the game into NAME's folder
  local name=$1
  shift
  mkdir -p "$work/$name"
  copy_game "$native/demo/game" "$work/$name/game"
  "$@" --headless --input "$input" --shots "$work/$name/shots" "$work/$name/game" \
    > "$work/$name/transcript.txt" || fail "$name's run ended with status $?"
}
play native "$native/src/mirune"
play web "$node" --no-experimental-fetch "$mirune_js"

diff -u "$source/tests/runs/demo_full/expected.txt" "$work/web/transcript.txt" > "$work/transcript.diff" ||
  { head -40 "$work/transcript.diff"; fail "the web build showed something else than expected"; }
cmp "$work/native/transcript.txt" "$work/web/transcript.txt" || fail "the transcripts differ"
cmp "$work/native/game/mirune.sav" "$work/web/game/mirune.sav" || fail "the save files differ"
shots=$(cd "$work/native/shots" && ls)
[ -n "$shots" ] || fail "the native run took no screenshots"
[ "$(cd "$work/web/shots" && ls)" = "$shots" ] || fail "the runs took different screenshots"
for shot in $shots; do
  cmp "$work/native/shots/$shot" "$work/web/shots/$shot" || fail "the screenshot $shot differs"
done
echo "web/demo_full.sh: the web build played the demo as the native one did: $(wc -w <<<"$shots") screenshots, the transcript and the save file the same"

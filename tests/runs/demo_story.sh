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
[ -s "$work/shots/sky.png" ] || { echo "demo_story.sh: no screenshot"; exit 1; }
echo "demo_story.sh: both branches read as expected"

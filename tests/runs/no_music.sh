#!/usr/bin/env bash
# A headless run without music, as a desktop without track files: no disc is found, so music
# is unavailable (state 99) without a box, Music On is refused, and the state is what the end
# of the run stores. The same run with its disc stores music on or playing.
#   no_music.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
tool=$build/tools/mirune-tool
rm -rf "$work" && mkdir -p "$work"
fail() { echo "no_music.sh: $*"; exit 1; }

"$mirune" --help | grep -q -- '--no-music' || fail "--help does not name --no-music"
status=0
"$mirune" --no-music "$build/demo/game" 2> "$work/err" || status=$?
[ "$status" -eq 2 ] && grep -q -- '--no-music needs --headless' "$work/err" ||
  fail "--no-music without --headless exited $status: $(cat "$work/err")"

cat > "$work/input.txt" <<'EOF'
wait 3000
# Music On
menu 40005
wait 500
answer ok
close
wait 500
EOF
for run in with without; do
  rm -rf "$work/game" && copy_game "$build/demo/game" "$work/game"
  flag=""
  [ "$run" = without ] && flag=--no-music
  # shellcheck disable=SC2086
  "$mirune" --headless $flag --input "$work/input.txt" "$work/game" > "$work/$run.txt"
  state=$("$tool" save "$work/game/mirune.sav" | sed -n 's/^  music state \([0-9]*\) .*/\1/p')
  boxes=$(grep -c '^box ' "$work/$run.txt" || true)
  [ "$boxes" -eq 1 ] || fail "the run $run music showed $boxes boxes, not the quit question alone"
  if [ "$run" = without ]; then
    [ "$state" = 99 ] || fail "the run without music stored music state $state, not 99"
  else
    [ "$state" = 0 ] || [ "$state" = 1 ] || fail "the run with music stored music state $state"
  fi
done
echo "no_music.sh: without its disc the run has no music, and Music On cannot give it any"

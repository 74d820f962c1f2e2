#!/usr/bin/env bash
# The save file's folder: the same run (a story read, slot 3 saved, the program quit) in a
# writable game folder, with --save-dir, and in a game folder that cannot be written, whose
# save file then goes to $XDG_DATA_HOME/mirune/NAME. Each prints the same transcript and
# leaves the same save file, byte for byte, only in another place; only the last one says
# where, once.
#   save_folders.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 work=$3 build=$4
tool=$build/tools/mirune-tool
pictures=$build/demo/mirune-demo-pictures
rm -rf "$work" && mkdir -p "$work/game"
fail() { echo "save_folders.sh: $*"; exit 1; }
# Root passes by file permissions: the run in the read-only folder goes without those rights.
as_reader() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search -- "$@"
  else
    "$@"
  fi
}

cat > "$work/script.txt" <<'EOF'
*101-10
CF2,bg_room
"最初のメッセージです。
!ミルネ"二番目のメッセージです。
"三番目のメッセージです。
EOF
"$tool" script "$work/script.txt" "$work/game" >/dev/null
"$pictures" "$work/game"
# Normal Speed, two messages clicked through, the third saved in slot 3, then quit.
cat > "$work/input.txt" <<'EOF'
menu 40014
wait 2000
click 300 200
wait 2000
click 300 200
wait 2000
click 112 336
wait 300
click 100 134
wait 300
answer ok
close
answer ok
EOF
for run in plain asked readonly; do cp -r "$work/game" "$work/$run"; done

"$mirune" --headless --input "$work/input.txt" "$work/plain" >"$work/plain.log" 2>"$work/plain.err"
"$mirune" --headless --input "$work/input.txt" --save-dir "$work/saves" "$work/asked" \
  >"$work/asked.log" 2>"$work/asked.err"
chmod a-w "$work/readonly"
status=0
XDG_DATA_HOME=$work/data as_reader "$mirune" --headless --input "$work/input.txt" "$work/readonly" \
  >"$work/readonly.log" 2>"$work/readonly.err" || status=$?
chmod u+w "$work/readonly"
[ "$status" = 0 ] || fail "the read-only run failed: $(cat "$work/readonly.err")"

[ -s "$work/plain/mirune.sav" ] || fail "the plain run left no save file in its folder"
grep -q '^message \[ミルネ\]' "$work/plain.log" || fail "the plain run read nothing: $(cat "$work/plain.log")"
for run in asked readonly; do
  cmp -s "$work/plain.log" "$work/$run.log" || fail "the $run run printed another transcript"
  [ ! -e "$work/$run/mirune.sav" ] || fail "the $run run wrote into its game folder"
done
cmp -s "$work/plain/mirune.sav" "$work/saves/mirune.sav" || fail "--save-dir holds another save file"
cmp -s "$work/plain/mirune.sav" "$work/data/mirune/readonly/mirune.sav" ||
  fail "the data home holds another save file"
stamp=$(dd if="$work/plain/mirune.sav" bs=1 skip=$((424 * 2 + 21)) count=14 2>/dev/null)
[ "$stamp" = "98/07/24 21:05" ] || fail "slot 3 was not saved: '$stamp'"
if [ -s "$work/plain.err" ] || [ -s "$work/asked.err" ]; then
  fail "a run in a folder it can write said something: $(cat "$work/plain.err" "$work/asked.err")"
fi
expected="mirune: the game folder $work/readonly cannot be written; the save file is kept in $work/data/mirune/readonly"
[ "$(cat "$work/readonly.err")" = "$expected" ] || fail "the read-only run said: $(cat "$work/readonly.err")"
echo "save_folders.sh: the same transcript and save file in the game folder, --save-dir and the data home"

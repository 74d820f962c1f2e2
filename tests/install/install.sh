#!/usr/bin/env bash
# The installation: cmake --install into a temporary DESTDIR holds the programs, the demo game,
# the desktop entry, its metadata and icons, the manual pages and the documentation; the
# installed mirune --demo plays the demo's whole run as the build's program does, its save file
# in the data folder; the demo's own folder, read-only as an installed one is, played from a
# file manager, keeps its save there too. The entry and the metadata pass their validators, the
# manual pages render without a warning and name every option and command, and nothing
# installed names the build's or the source's folder.
#   install.sh SOURCE_DIR BUILD_DIR WORK_DIR VERSION
set -euo pipefail
source=$1 build=$2 work=$3 version=$4
app_id=io.github.mirune.Mirune
fail() { echo "install.sh: $*"; exit 1; }
# Root passes by file permissions: a run in a read-only folder goes without those rights.
as_reader() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search -- "$@"
  else
    "$@"
  fi
}
rm -rf "$work" && mkdir -p "$work"
stage=$work/stage prefix=/usr
root=$stage$prefix
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null

# --- Every file in its place ------------------------------------------------------------------
expected_files=(
  bin/mirune bin/mirune-tool
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/man/man6/mirune.6.gz share/man/man1/mirune-tool.1.gz
  share/doc/mirune/README.md share/doc/mirune/copyright share/doc/mirune/changelog.gz
  share/doc/mirune/docs/title.png share/doc/mirune/docs/message.png
)
for size in 16 24 32 48 64 128 256 512; do
  expected_files+=("share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for file in "${expected_files[@]}"; do
  [ -f "$root/$file" ] || fail "no $prefix/$file"
done
for program in mirune mirune-tool; do
  [ -x "$root/bin/$program" ] || fail "$prefix/bin/$program cannot be run"
done
# Each PNG icon is of its folder's size, with an alpha channel for the transparent corners.
for size in 16 24 32 48 64 128 256 512; do
  said=$(identify -format '%w %h %A' "$root/share/icons/hicolor/${size}x$size/apps/$app_id.png")
  case $said in "$size $size "[Bb]lend|"$size $size "True) ;; *) fail "the $size pixel icon is: $said" ;; esac
done
# The scalable icon: the map's pixels as squares, its palette's colours, nothing transparent.
svg=$root/share/icons/hicolor/scalable/apps/$app_id.svg
grep -q '<svg xmlns="http://www.w3.org/2000/svg" .*viewBox="0 0 32 32"' "$svg" || fail "the scalable icon is no SVG"
[ "$(grep -c '<rect .* fill="#FF0000"/>' "$svg")" -gt 20 ] || fail "the scalable icon has not the red button"
[ "$(grep -c '<rect .* fill="#FFFFFF"/>' "$svg")" -gt 10 ] || fail "the scalable icon has not the white creature"
[ "$(tail -1 "$svg")" = "</svg>" ] || fail "the scalable icon is cut short"
# The demo: the build's game folder, file for file, without a save file.
(cd "$build/demo/game" && find . -type f ! -name 'mirune.sav*' | sort) > "$work/built_demo.txt"
(cd "$root/share/mirune/demo" && find . -type f | sort) > "$work/installed_demo.txt"
diff -u "$work/built_demo.txt" "$work/installed_demo.txt" || fail "the installed demo is not the build's"
grep -qx './scene00.bdt' "$work/installed_demo.txt" || fail "the installed demo has no script"

# --- The installed demo played through ---------------------------------------------------------
# From another working directory, so that nothing is found by chance where the test stands.
input=$source/tests/runs/demo_full/input.txt
mkdir -p "$work/elsewhere" "$work/built-data" "$work/installed-data"
(cd "$work/elsewhere" && XDG_DATA_HOME=$work/built-data "$build/src/mirune" --headless \
  --input "$input" --shots "$work/built-shots" --demo > "$work/built.txt")
(cd "$work/elsewhere" && XDG_DATA_HOME=$work/installed-data "$root/bin/mirune" --headless \
  --input "$input" --shots "$work/installed-shots" --demo > "$work/installed.txt" 2> "$work/installed.err")
diff -u "$source/tests/runs/demo_full/expected.txt" "$work/installed.txt" > "$work/installed.diff" ||
  { head -20 "$work/installed.diff"; fail "the installed demo showed something else than the whole run expects"; }
cmp -s "$work/built.txt" "$work/installed.txt" || fail "the installed and the built program told the run differently"
[ -s "$work/installed-data/mirune/demo/mirune.sav" ] || fail "the installed demo kept no save file in its data folder"
[ ! -e "$root/share/mirune/demo/mirune.sav" ] || fail "the installed demo's own folder got a save file"
[ -s "$work/built-data/mirune/demo/mirune.sav" ] || fail "the build's demo kept no save file in its data folder"
[ ! -e "$build/demo/game/mirune.sav" ] || fail "the build's demo folder got a save file"

# The desktop entry's program and icon are installed, and its %f is a game folder to play.
entry=$root/share/applications/$app_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "mirune --demo %f" ] || fail "the entry starts: $exec_line"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$app_id" ] || fail "the entry's icon is not $app_id"
# Played from a file manager on the installed demo's folder, read-only as installed: the save
# file falls back to the data folder of the same name, the one --demo keeps it in.
printf 'wait 3000\nanswer ok\nkey Esc\nwait 1000\n' > "$work/short.txt"
chmod -R a-w "$root/share/mirune/demo"
status=0
(cd "$work/elsewhere" && XDG_DATA_HOME=$work/installed-data as_reader "$root/bin/mirune" --headless \
  --input "$work/short.txt" --demo "$root/share/mirune/demo" > "$work/file-manager.txt" 2> "$work/file-manager.err") ||
  status=$?
chmod -R u+w "$root/share/mirune/demo"
[ "$status" = 0 ] || fail "the demo's folder given to --demo failed: $(cat "$work/file-manager.err")"
grep -q "cannot be written; the save file is kept in $work/installed-data/mirune/demo\$" "$work/file-manager.err" ||
  fail "the read-only demo folder said: $(cat "$work/file-manager.err")"
# A game folder given with --demo is the one played.
mkdir -p "$work/other"
printf 'x' > "$work/other/indexw.dat"
status=0
"$root/bin/mirune" --headless --input "$work/short.txt" --demo --save-dir "$work/other-save" "$work/other" \
  > "$work/other.txt" 2>&1 || status=$?
grep -q "$work/other/scene00.bdt" "$work/other.txt" || fail "--demo with a GAME_DIR did not play it: $(cat "$work/other.txt")"
# Without a demo beside it, --demo says so.
mkdir -p "$work/lone/bin"
cp "$root/bin/mirune" "$work/lone/bin/"
status=0
"$work/lone/bin/mirune" --headless --input "$work/short.txt" --demo > /dev/null 2> "$work/lone.err" || status=$?
[ "$status" = 2 ] && grep -q -- '--demo finds no demo game' "$work/lone.err" ||
  fail "a program without its demo said ($status): $(cat "$work/lone.err")"

# --- Validators and manual pages ------------------------------------------------------------
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" > "$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "the metadata does not validate"; }
for page in man6/mirune.6.gz man1/mirune-tool.1.gz; do
  MANWIDTH=80 man --warnings -l "$root/share/man/$page" > "$work/$(basename "$page").txt" 2> "$work/man.err"
  [ ! -s "$work/man.err" ] || fail "$page renders with warnings: $(cat "$work/man.err")"
  [ "$(gzip -dc "$root/share/man/$page" | head -c 1)" != "" ] || fail "$page is empty"
done
# Every option of mirune --help has its entry in the manual, every command of mirune-tool too.
"$root/bin/mirune" --help | grep -oE '^  (-h, )?--[a-z-]+' | grep -oE -- '--[a-z-]+' > "$work/options.txt"
[ -s "$work/options.txt" ] || fail "mirune --help lists no options"
while read -r option; do
  grep -qE -- "^ {7}(-h, )?$option( |$)" "$work/mirune.6.gz.txt" || fail "the manual has no entry for $option"
done < "$work/options.txt"
"$root/bin/mirune-tool" --help | sed -n 's/^  mirune-tool \([a-z]*\).*/\1/p' > "$work/commands.txt"
[ -s "$work/commands.txt" ] || fail "mirune-tool --help lists no commands"
while read -r command; do
  grep -qE "^ {7}$command( |$)" "$work/mirune-tool.1.gz.txt" || fail "the tool's manual has no entry for $command"
done < "$work/commands.txt"

# --- One version everywhere -------------------------------------------------------------------
[ "$("$root/bin/mirune" --version)" = "mirune $version" ] || fail "mirune --version: $("$root/bin/mirune" --version)"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root/share/metainfo/$app_id.metainfo.xml" | head -1)
[ "$release" = "$version" ] || fail "the metadata's newest release is $release, not $version"
changelog=$(gzip -dc "$root/share/doc/mirune/changelog.gz" | head -1)
[[ $changelog = "mirune ($version) "* ]] || fail "the changelog begins: $changelog"

# --- Nothing of this machine's folders ------------------------------------------------------
for folder in "$source" "$build" "$(cd "$source" && pwd -P)" "$(cd "$build" && pwd -P)"; do
  if found=$(grep -rlF --binary-files=text -- "$folder" "$stage"); then
    fail "installed files name $folder: $found"
  fi
done
for program in "$root/bin/mirune" "$root/bin/mirune-tool"; do
  paths=$(readelf -d "$program" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
  case $paths in "" | '$ORIGIN'*) ;; *) fail "$program looks for libraries in $paths" ;; esac
done

echo "install.sh: the installation is complete, plays its demo and names no folder of the build"

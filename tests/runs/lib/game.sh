# Shell helpers of the whole runs that play a copy of a game folder.

# Copies the game folder $1 to $2 without its save file: a run starts from no saved data
# whatever was played in the folder before (scripts/play's demo keeps its save elsewhere, but a
# game folder saved into by hand holds "mirune.sav", and an interrupted write its temporary file).
copy_game() {
  local source=$1 copy=$2
  cp -r "$source" "$copy"
  rm -f "$copy/mirune.sav" "$copy"/mirune.sav.tmp*
}

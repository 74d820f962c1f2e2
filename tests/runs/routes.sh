#!/usr/bin/env bash
# The demo's nine routes, played by their choices (tests/runs/routes/*.txt, the input file's
# route verbs): the three subjects chosen at New Game, each to its three endings. Each run must
# hold every `expect` line of its file (else it ends with 1 and says which line), take exactly
# the choices listed below, and end on its ending's title, the staff roll and the title menu
# again, with no message box on the way. A route with a choice that is not on offer fails with
# the line and the choices on offer; a proofreading run writes one screenshot per message.
#
# The routes name the story's texts, not places on the screen: a catalogue imported with
# `mirune-tool text import` must still pass them, its choices and endings where the script
# has them (a translation's copies of these files name its own texts). The last part plays
# them again on the demo with every message translated (a mark added at its end, the window's
# lines wrapped anew), its choices, names and endings as they are.
#   routes.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
here=$source/tests/runs/routes
rm -rf "$work" && mkdir -p "$work"
fail() { echo "routes.sh: $*"; exit 1; }

# play ROUTE [INPUT]: plays INPUT (default: the route's file) on a fresh copy of the game folder
# $game (at first the demo); the transcript goes to ROUTE.txt, standard error to ROUTE.err, the
# exit code to $status.
game=$build/demo/game
play() {
  local route=$1 input=${2:-$here/$1.txt}
  rm -rf "$work/game-$route"
  copy_game "$game" "$work/game-$route"
  status=0
  "$mirune" --headless --input "$input" --shots "$work/shots-$route" "$work/game-$route" \
    > "$work/$route.txt" 2> "$work/$route.err" || status=$?
}

# Each line: ROUTE | THE ENDING'S LARGE LINE | THE CHOICES TAKEN, in order.
routes=$(cat <<'EOF'
sports_sato   | large [佐藤] ゴールの先で       | 体育館を見まわす, 佐藤と話す, 佐藤と話す, ゆいと話す, 佐藤の様子を見に行く, 佐藤のところへ行く
sports_yui    | large [ゆい] ふたりの朝         | ゆいと話す, ゆいと話す, 佐藤と話す, あやに練習をたのむ, ゆいのところへ行く
sports_alone  | large [] それぞれのスタート     | 佐藤と話す, ゆいと話す, 佐藤の様子を見に行く, ひとりで帰る
art_riho      | large [りほ] 夕焼けの色         | 美術室に入る, りほの絵を手伝う, りほと屋上へ行く
art_aya       | large [あや] コートの絵         | 美術室に入る, あやの練習につきあう, あやと体育館へ行く
art_alone     | large [] 白いキャンバス         | 美術室に入る, りほの絵を手伝う, ひとりで美術室に残る
biology_yuki  | large [ゆき] 観察日記のつづき   | ゆきの観察を手伝う, 起きて観察を続ける, ゆきと星を見る
biology_nami  | large [なみ] 潮風の約束         | なみと水槽の世話をする, なみと波打ちぎわを歩く
biology_three | large [] 三人の水槽             | なみと水槽の世話をする, 三人で水槽の話をする
EOF
)

# Plays every route on $game, each run named ROUTE followed by $1.
check_routes() {
  local suffix=$1 route ending choices run
  while IFS='|' read -r route ending choices; do
    route=$(echo "$route" | xargs) ending=$(echo "$ending" | sed 's/^ *//; s/ *$//')
    [ -n "$route" ] || continue
    run=$route$suffix
    play "$run" "$here/$route.txt"
    [ "$status" = 0 ] || { cat "$work/$run.err"; fail "$run ended with $status"; }
    [ ! -s "$work/$run.err" ] || { cat "$work/$run.err"; fail "$run reported trouble"; }
    if grep '^box ' "$work/$run.txt"; then fail "a message box on $run"; fi
    last_large=$(grep '^large ' "$work/$run.txt" | tail -1)
    [ "$last_large" = "$ending" ] || fail "$run ended on '$last_large', not '$ending'"
    # Nothing of the story after the ending: the staff roll and the title follow it.
    [ "$(tail -1 "$work/$run.txt")" = "$ending" ] || fail "$run showed more after its ending"
    grep '^choice ' "$work/$run.txt" | sed 's/^choice [0-9] //' > "$work/$run.choices"
    echo "$choices" | tr ',' '\n' | sed 's/^ *//; s/ *$//' > "$work/$run.expected-choices"
    diff -u "$work/$run.expected-choices" "$work/$run.choices" ||
      fail "$run took other choices than its own"
  done <<< "$routes"
}
check_routes ""

# A choice that is not on offer: the run stops there with 1, naming its line and the choices.
sed 's/^choose 三人で$/choose 四人で/' "$here/biology_three.txt" > "$work/wrong-route.txt"
wrong_line=$(grep -n "^choose 四人で$" "$work/wrong-route.txt" | cut -d: -f1)
play wrong "$work/wrong-route.txt"
[ "$status" = 1 ] || fail "a choice not on offer ended the run with $status, not 1"
expected="$work/wrong-route.txt:$wrong_line: expected a choice '四人で', but the choices on offer are 1 ゆきと星を見る | 2 なみと波打ちぎわを歩く | 3 三人で水槽の話をする"
[ "$(cat "$work/wrong.err")" = "$expected" ] ||
  fail "a choice not on offer was reported as '$(cat "$work/wrong.err")'"
# The lines after it never ran: the story stopped at the list.
[ "$(tail -1 "$work/wrong.txt")" = 'choices 1 ゆきと星を見る | 2 なみと波打ちぎわを歩く | 3 三人で水槽の話をする' ] ||
  fail "the run went on after the choice not on offer"

# Proofreading: one screenshot for every message shown, numbered in the order they came.
{ echo 'shots every message'; cat "$here/art_alone.txt"; } > "$work/proofread-route.txt"
play proofread "$work/proofread-route.txt"
[ "$status" = 0 ] || { cat "$work/proofread.err"; fail "the proofreading run ended with $status"; }
messages=$(grep -cE '^(message|large) ' "$work/proofread.txt")
ls "$work/shots-proofread" > "$work/proofread.shots"
seq -f 'message-%04g.png' 1 "$messages" > "$work/proofread.expected-shots"
diff -u "$work/proofread.expected-shots" "$work/proofread.shots" ||
  fail "the proofreading run's screenshots are not one per message"

# A translation: every message with a mark at its end, wrapped for the window anew; the routes
# name the messages by their beginnings, the choices and the endings as the script has them.
tools=$build/tools/mirune-tool
"$tools" text export "$build/demo/game" "$work/demo.po" > /dev/null
msggrep -X -E -e '^message(, spoken by .*)?$' "$work/demo.po" -o "$work/messages.po"
msgen "$work/messages.po" -o "$work/copied.po"
msgfilter -i "$work/copied.po" -o "$work/translated.po" sed -e '$ s/$/＊/'
rm -rf "$work/translated" && cp -r "$build/demo/game" "$work/translated"
rm -f "$work/translated/scene00.bdt" "$work/translated/indexw.dat"
"$tools" text import "$build/demo/game" "$work/translated.po" "$work/translated" --wrap \
  > "$work/import.txt" 2>&1 || { cat "$work/import.txt"; fail "the translation was not imported"; }
cmp -s "$build/demo/game/scene00.bdt" "$work/translated/scene00.bdt" &&
  fail "the translation left the script as it was"
game=$work/translated
check_routes -translated
grep -q '^message .*＊' "$work/art_riho-translated.txt" || fail "the translated messages were not shown"

echo "routes.sh: the nine routes reached their endings by their choices, translated too"

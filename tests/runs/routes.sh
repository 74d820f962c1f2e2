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
# has them (a translation's copies of these files name its own texts).
#   routes.sh MIRUNE SOURCE_DIR WORK_DIR BUILD_DIR
set -euo pipefail
mirune=$1 source=$2 work=$3 build=$4
# shellcheck source=lib/game.sh
. "$source/tests/runs/lib/game.sh"
here=$source/tests/runs/routes
rm -rf "$work" && mkdir -p "$work"
fail() { echo "routes.sh: $*"; exit 1; }

# play ROUTE [INPUT]: plays INPUT (default: the route's file) on a fresh copy of the demo; the
# transcript goes to ROUTE.txt, standard error to ROUTE.err, the exit code to $status.
play() {
  local route=$1 input=${2:-$here/$1.txt}
  copy_game "$build/demo/game" "$work/game-$route"
  status=0
  "$mirune" --headless --input "$input" --shots "$work/shots-$route" "$work/game-$route" \
    > "$work/$route.txt" 2> "$work/$route.err" || status=$?
}

# Each line: ROUTE | THE ENDING'S LARGE LINE | THE CHOICES TAKEN, in order.
while IFS='|' read -r route ending choices; do
  route=$(echo "$route" | xargs) ending=$(echo "$ending" | sed 's/^ *//; s/ *$//')
  [ -n "$route" ] || continue
  play "$route"
  [ "$status" = 0 ] || { cat "$work/$route.err"; fail "$route ended with $status"; }
  [ ! -s "$work/$route.err" ] || { cat "$work/$route.err"; fail "$route reported trouble"; }
  if grep '^box ' "$work/$route.txt"; then fail "a message box on $route"; fi
  last_large=$(grep '^large ' "$work/$route.txt" | tail -1)
  [ "$last_large" = "$ending" ] || fail "$route ended on '$last_large', not '$ending'"
  # Nothing of the story after the ending: the staff roll and the title follow it.
  [ "$(tail -1 "$work/$route.txt")" = "$ending" ] || fail "$route showed more after its ending"
  grep '^choice ' "$work/$route.txt" | sed 's/^choice [0-9] //' > "$work/$route.choices"
  echo "$choices" | tr ',' '\n' | sed 's/^ *//; s/ *$//' > "$work/$route.expected-choices"
  diff -u "$work/$route.expected-choices" "$work/$route.choices" ||
    fail "$route took other choices than its own"
done <<'EOF'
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

echo "routes.sh: the nine routes reached their endings by their choices"

#!/usr/bin/env bash
# The three season runs on the game binary over one storage folder: a level won a day into the
# tournament; the player named, a team joined, the star tournament, the team tournament and the
# leaderboards opened 10 minutes later; all three rewards claimed 2.5 days into the break.
# The coins must rise by exactly the payments logged, and the rival names must stay.
#   tests/scripts/season-runs.sh build/pairfall [source dir]      (KEEP=1 keeps the folder)
set -euo pipefail
BIN=$1
SRC=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
DIR=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] && echo "kept $DIR" || rm -rf "$DIR"' EXIT
T1=1799971200
T2=1800446400
J=$DIR/json
export TZ=UTC PAIRFALL_CFG_TIME_HOST=http://127.0.0.1:9
run() {  # log, then the arguments
  local log=$1; shift
  "$BIN" --headless --storage "$DIR" --seed 1 --assets "$SRC/assets" "$@" > "$DIR/$log" 2>&1 ||
    { echo "run $log failed"; tail -20 "$DIR/$log"; exit 1; }
}
run 1.log --clock $T1 --play-level 8 --autoplay --frames 7200
run 2.log --clock $((T1 + 600)) --script "$SRC/tests/scripts/season-join.json" --frames 2400
mkdir "$DIR/names"
for f in "$J"/StarTournament_*; do grep -o '"playerName":"[^"]*"' "$f" > "$DIR/names/$(basename "$f")"; done
coin2=$(grep -o '"coin":[0-9]*' "$J/Profile_0" | cut -d: -f2)
run 3.log --clock $T2 --script "$SRC/tests/scripts/season-claim.json" --frames 2400

fail=0
check() {  # what, then a command that must succeed
  local what=$1; shift
  if "$@" > /dev/null 2>&1; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
check "running season logged" grep -q "目前：赛季中,奖励未领" "$DIR/2.log"
check "ended season logged" grep -q "目前：赛季结束,奖励未领" "$DIR/3.log"
check "world logged" grep -q "\] world$" "$DIR/2.log"
check "country logged" grep -q "\] country$" "$DIR/2.log"
for flag in getStarTour getTeamTour getTeamChest; do check "$flag 1" grep -q "\"$flag\":1," "$J/Profile_0"; done
paid=$(grep -o 'paid [0-9]* coins' "$DIR/3.log" | awk '{s += $2} END {print s + 0}')
coin3=$(grep -o '"coin":[0-9]*' "$J/Profile_0" | cut -d: -f2)
check "three payments logged" test "$(grep -c 'paid [0-9]* coins' "$DIR/3.log")" -eq 3
check "coin $coin2 + $paid = $coin3" test $((coin2 + paid)) -eq "$coin3"
for f in "$DIR"/names/*; do
  check "$(basename "$f") keeps its name" grep -qF "$(cat "$f")" "$J/$(basename "$f")"
done
exit $fail

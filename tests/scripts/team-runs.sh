#!/usr/bin/env bash
# The two scripted team runs on the game binary, as a player's device would see them: a first
# start, the profile past level 5 with no lives and a name, then a run that joins the first open
# team, helps a mate and asks for lives, and a later run that claims the two answers due.
#   tests/scripts/team-runs.sh build/pairfall [source dir]      (KEEP=1 keeps the folder)
set -euo pipefail
BIN=$1
SRC=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
DIR=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] && echo "kept $DIR" || rm -rf "$DIR"' EXIT
T=1798000000
# A closed local port: the time service fails at once and --clock rules, so the scripted taps
# meet the same frames whatever the machine's name lookup does.
export PAIRFALL_CFG_TIME_HOST=${PAIRFALL_CFG_TIME_HOST:-http://127.0.0.1:9}
J=$DIR/json
"$BIN" --headless --frames 180 --storage "$DIR" --clock $T --assets "$SRC/assets" > "$DIR/prep.log" 2>&1
sed -i -e 's/"stageCount":-\?[0-9]*/"stageCount":5/' -e 's/"energy":-\?[0-9]*/"energy":0/' \
  -e 's/"playerName":"[^"]*"/"playerName":"Ann"/' "$J/Profile_0"
"$BIN" --headless --storage "$DIR" --seed 1 --clock $((T + 60)) --page 3 --frames 3000 --assets "$SRC/assets" \
  --script "$SRC/tests/scripts/team-ask.json" > "$DIR/a.log" 2>&1 || { echo "run A failed"; tail -20 "$DIR/a.log"; exit 1; }
"$BIN" --headless --storage "$DIR" --seed 1 --clock $((T + 1400)) --page 1 --frames 1200 --assets "$SRC/assets" \
  --script "$SRC/tests/scripts/team-claim.json" > "$DIR/b.log" 2>&1 || { echo "run B failed"; tail -20 "$DIR/b.log"; exit 1; }

fail=0
check() {  # what, then a command that must succeed
  local what=$1; shift
  if "$@" > /dev/null 2>&1; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
joined=$(grep -o 'SOCIAL: joined team "[^"]*" (id [0-9]*), now [0-9]* members' "$DIR/a.log" | head -1 || true)
id=$(sed -n 's/.*(id \([0-9]*\)).*/\1/p' <<< "$joined")
members=$(sed -n 's/.*now \([0-9]*\) members/\1/p' <<< "$joined")
check "joined a team" test -n "$id"
check "its member count +1 on record ($members)" grep -q "\"member\":$members," "$J/Team_$id"
check "the player in TeamMember_49" grep -q '"Ann"' "$J/TeamMember_49"
check "one mate helped" test "$(grep -l '"helped":\[[0-9,]*1' "$J"/TeamMember_* | wc -l)" -eq 1
check "asked" grep -q "SOCIAL: asked team" "$DIR/a.log"
check "coin 501" grep -q '"coin":501,' "$J/Profile_0"
check "energy 2" grep -q '"energy":2,' "$J/Profile_0"
check "two claims" test "$(grep -c 'SOCIAL: claimed a life' "$DIR/b.log")" -eq 2
for i in 0 1; do check "AskLives_$i cleared" grep -q '"playerName":"0"' "$J/AskLives_$i"; done
for i in 2 3 4; do check "AskLives_$i named" bash -c "! grep -q '\"playerName\":\"0\"' '$J/AskLives_$i'"; done
exit $fail

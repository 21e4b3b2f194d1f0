#!/bin/sh
# The headless autoplay walks the whole road (start-up loading, menu, intro, loading, level 0 won, back to the
# menu), reports every step, and repeats itself exactly with the same seed; --level N plays one level directly.
#   check_autoplay.sh EXE SCRATCH_DIR
set -u
exe=$1 scratch=$2
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$scratch"
for run in 1 2; do
  "$exe" --autoplay --profile "$scratch/profile" --fresh-profile --seed 7 >"$scratch/out$run" 2>"$scratch/err$run"
  status=$?
  [ "$status" -eq 0 ] || fail "run $run exited with $status: $(tail -n 5 "$scratch/out$run") $(cat "$scratch/err$run")"
done
grep -q "^autoplay: .* kill: level 0, kills 1," "$scratch/out1" || fail "no first kill reported"
grep -Eq "^autoplay: level complete, reward [0-9]+, TotalCash [0-9]+$" "$scratch/out1" || fail "no result line"
for step in 'scene 0 "Loading"' 'loading 51%' 'scene 1 "Menu"' 'tapped PLAY' 'tapped level 0' 'scene 2 "CutScene"' \
            'jump' 'parachute open' \
            'holding boost' 'scene 4 "Loading 1"' 'scene 3 "GamePlay"' 'level won' 'continue' \
            'back at the menu, "Missions" panel showing'; do
  grep -q "^road: [0-9.]* s $step" "$scratch/out1" || fail "the road never reported '$step'"
done
cmp -s "$scratch/out1" "$scratch/out2" || fail "two runs with one seed differ: $(diff "$scratch/out1" "$scratch/out2" | head -n 6)"
# The reward reached the store: the cash paid matches the starting 15 plus the reward.
reward=$(sed -n 's/^autoplay: level complete, reward \([0-9]*\), TotalCash \([0-9]*\)$/\1 \2/p' "$scratch/out1")
set -- $reward
[ "$2" -eq $(( 15 + $1 )) ] || fail "TotalCash $2 after a reward of $1 from 15"
# Bounded: a run too short to win ends with the standing so far and a status that is not a win.
"$exe" --autoplay --level 0 --profile "$scratch/short" --fresh-profile --frames 60 >"$scratch/short.out" 2>&1
status=$?
[ "$status" -eq 3 ] || fail "a run cut short exited with $status, expected 3"
tail -n 3 "$scratch/short.out" | grep -q "^autoplay: no result: level 0, kills 0, alive 2, health 100, cash 15$" ||
  fail "no standing at the time limit: $(tail -n 2 "$scratch/short.out")"
# The road cut short says so and is not a win.
"$exe" --autoplay --profile "$scratch/road-short" --fresh-profile --frames 60 >"$scratch/road-short.out" 2>&1
status=$?
[ "$status" -eq 3 ] || fail "a road cut short exited with $status, expected 3"
tail -n 1 "$scratch/road-short.out" | grep -q "the road did not get back to the menu" || fail "no word of the road cut short"
# Another scene is only run and watched.
"$exe" --autoplay --profile "$scratch/demo" --fresh-profile --scene Demo --frames 30 >/dev/null 2>&1 ||
  fail "watching another scene failed"
# A soak walks the road again and again, the next level each trip, and says what memory and files it holds.
"$exe" --autoplay --soak 2 --profile "$scratch/soak" --fresh-profile >"$scratch/soak.out" 2>&1 ||
  fail "a soak of two trips failed: $(tail -n 3 "$scratch/soak.out")"
for trip in "1 level 0 won" "2 level 1 won"; do
  grep -Eq "^soak: trip $trip, [0-9.]+ MB resident, [0-9]+ open files, [0-9]+ objects; road: .* back at the menu" \
    "$scratch/soak.out" || fail "no line for soak trip $trip: $(cat "$scratch/soak.out")"
done
# Its options make sense only together.
for bad in "--headless --frames 1 --level 1" "--headless --frames 1 --window" "--autoplay --window --headless" \
           "--autoplay --level -1" "--autoplay --window --drive" "--headless --frames 1 --soak 2" \
           "--autoplay --soak 2 --scene Demo" "--autoplay --soak 0"; do
  # shellcheck disable=SC2086
  "$exe" $bad --profile "$scratch/bad" >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "'$bad' gave status $status, expected 2"
done
echo "passed"

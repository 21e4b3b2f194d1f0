#!/bin/sh
# Checks of the paradrop executable that a single scenario script cannot make.
#   check_app.sh EXE SCRATCH_DIR failing SCRIPT LINE  - the script must stop with status 1 at LINE
#   check_app.sh EXE SCRATCH_DIR two-runs WRITE READ  - what WRITE saved, a second run READs
#   check_app.sh EXE SCRATCH_DIR command-line         - options, help, version and refusals
#   check_app.sh EXE SCRATCH_DIR no-opener SCRIPT...  - headless scripts never start the desktop's opener
set -u
exe=$1 scratch=$2 mode=$3
shift 3
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$scratch"
case $mode in
  failing)
    script=$1 line=$2
    "$exe" --headless --profile "$scratch/profile" --fresh-profile --script "$script" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ "$status" -eq 1 ] || fail "status $status, expected 1"
    grep -q "^$script:$line: " "$scratch/err" || fail "no report of line $line: $(cat "$scratch/err")"
    tail -n 1 "$scratch/out" | grep -q "^error: " || fail "the last answer is not an error"
    ;;
  two-runs)
    "$exe" --headless --profile "$scratch/profile" --fresh-profile --script "$1" >/dev/null || fail "the writing run failed"
    "$exe" --headless --profile "$scratch/profile" --script "$2" || fail "the reading run failed"
    ;;
  command-line)
    "$exe" --help | grep -q -- "--drive" || fail "--help does not list --drive"
    "$exe" --version | grep -q "^paradrop [0-9]" || fail "--version"
    p="--profile $scratch/p2"
    for bad in "--frames x $p" "--nonsense $p" "--headless $p" "--headless --fresh-profile --frames 1" \
               "--drive --script $0 $p" "--headless --frames 1 --screenshot x.png $p" \
               "--headless --frames 1 --set graphics.width=wide $p" "--headless --frames 1 --set nokey $p" \
               "--headless --frames 1 --scene NoSuchScene $p" "--window --drive $p" "--window --frames 1 $p" \
               "--headless --frames 1 --measure 5 $p" "--autoplay --measure 5 $p" "--drive --measure 5 $p" \
               "--window --script $0 --measure 5 $p" "--measure 0 $p" "--measure soon $p"; do
      # shellcheck disable=SC2086
      "$exe" $bad >/dev/null 2>&1
      status=$?
      [ "$status" -ne 0 ] || fail "'$bad' was accepted"
      [ "$status" -lt 128 ] || fail "'$bad' crashed with status $status"
    done
    # shellcheck disable=SC2086
    "$exe" --headless --frames 1 --measure 5 $p 2>&1 | grep -q -- "--measure needs a window run" ||
      fail "a headless --measure is not told why it was refused"
    "$exe" --headless --profile "$scratch/p2" --fresh-profile --frames 5 --seed 7 --step 0.02 \
      --set graphics.width=800 --log-level error || fail "a plain headless run failed"
    echo "frames 3" | "$exe" --drive --profile "$scratch/p2" --scene Demo | grep -qx ok || fail "--drive on standard input"
    # Without --profile the driver plays on a scratch profile: the player's own save is never written.
    echo 'pref set int TotalCash 5' | HOME="$scratch/home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$exe" --drive --scene Demo |
      grep -qx ok || fail "--drive without --profile"
    [ -z "$(find "$scratch/home" -type f 2>/dev/null)" ] || fail "--drive without --profile wrote the player's save"
    "$exe" --autoplay --level 0 --profile "$scratch/p2" --frames 90 | grep -q "^autoplay: done after 90 frames" ||
      fail "--autoplay --level 0"
    "$exe" --autoplay --profile "$scratch/p2" --frames 90 | grep -q '^road: [0-9.]* s scene 0 "Loading"' ||
      fail "--autoplay (the road)"
    ;;
  no-opener)
    # A stand-in opener first on PATH leaves a mark if anything starts it.
    mkdir -p "$scratch/bin"
    rm -f "$scratch/opened"
    printf '#!/bin/sh\necho "$@" >>"%s"\n' "$scratch/opened" >"$scratch/bin/xdg-open"
    chmod +x "$scratch/bin/xdg-open"
    for script in "$@"; do
      PATH="$scratch/bin:$PATH" "$exe" --headless --profile "$scratch/profile" --fresh-profile --script "$script" \
        >/dev/null || fail "$script failed"
    done
    sleep 0.2  # an opener started in the background has had time to leave its mark
    [ ! -e "$scratch/opened" ] || fail "the opener was started: $(cat "$scratch/opened")"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "passed"

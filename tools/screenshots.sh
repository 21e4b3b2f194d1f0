#!/bin/sh
# Retakes every screenshot in docs/ and writes the gallery docs/README.md.
#
#   tools/screenshots.sh [path/to/paradrop] [SCRIPT...]
#
# Each driver script in tools/screenshots/ walks the game, in a real window on the fixed step, to some of the
# screens a player sees and saves them (`screenshot @OUT@/name-@SIZE@.png`), once for each window shape its
# `# sizes:` line names (1280x720 when it names none). A script with a `# promotions` line runs against the
# development promotion service, started here on a free port; the others run with promotions switched off.
# Every window gets an Xvfb screen of its own when Xvfb is installed (else the display in $DISPLAY), and up
# to $SHOTS_JOBS (4) windows run at once. Naming scripts (`menu level`) retakes only theirs and leaves the
# gallery and the other pictures alone; a full run also deletes the pictures in docs/ that no script takes.
# $SHOTS_OUT (docs) changes where the pictures go.
set -eu
cd "$(dirname "$0")/.."
exe=${1:-build/release/src/app/paradrop}
[ $# -gt 0 ] && shift
out=${SHOTS_OUT:-docs}
jobs=${SHOTS_JOBS:-4}
here=tools/screenshots
if [ ! -x "$exe" ]; then
  echo "screenshots: no game at $exe (build it first: cmake --build --preset release)" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null && [ -z "${DISPLAY:-}" ]; then
  echo "screenshots: needs Xvfb (package xvfb) or a display" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  scripts=""
  for name in "$@"; do scripts="$scripts $here/${name%.drive}.drive"; done
else
  # In the order a player meets the screens, which is also the gallery's; any other script comes after.
  scripts=""
  for name in startup menu ads promotions classic road level combat range; do scripts="$scripts $here/$name.drive"; done
  for script in $here/*.drive; do
    case " $scripts " in *" $script "*) ;; *) scripts="$scripts $script" ;; esac
  done
fi

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir -p "$out"

# The promotion service, only when a script asks for it.
api=""
if grep -l '^# promotions' $scripts >/dev/null 2>&1; then
  server=$(dirname "$(dirname "$(dirname "$exe")")")/tools/promo-server/paradrop-promo-server
  if [ ! -x "$server" ]; then
    echo "screenshots: no promotion service at $server" >&2
    exit 2
  fi
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "$server" --port "$port" --data tools/promo-server/sample >"$work/server.log" 2>&1 &
  server_pid=$!
  api="http://127.0.0.1:$port"
fi

# One line per window to take: script, shape, promotion address or -.
for script in $scripts; do
  [ -f "$script" ] || { echo "screenshots: no script $script" >&2; exit 2; }
  sizes=$(sed -n 's/^# sizes: *//p' "$script")
  uses=-  # (xargs joins a line that ends in a blank to the next)
  grep -q '^# promotions' "$script" && uses=$api
  for size in ${sizes:-1280x720}; do echo "$script $size $uses"; done
done >"$work/jobs"

echo "screenshots: $(wc -l <"$work/jobs") windows from $(echo $scripts | wc -w) scripts into $out/"
status=0
SHOTS_WORK=$work SHOTS_OUT=$out xargs -P "$jobs" -L 1 sh $here/take.sh "$exe" <"$work/jobs" || status=1
if [ $status -ne 0 ]; then
  echo "screenshots: some scripts failed (above); the gallery is left as it was" >&2
  exit 1
fi

if [ $# -eq 0 ] && [ "$out" = docs ]; then
  # A full run: whatever no script took is stale.
  cat "$work"/taken-* | sort >"$work/taken"
  for png in docs/*.png; do
    grep -qx "$png" "$work/taken" || { rm -f "$png"; echo "screenshots: removed $png, which no script takes"; }
  done
  python3 $here/gallery.py $scripts >docs/README.md
  echo "screenshots: wrote docs/README.md"
fi
echo "screenshots: $(cat "$work"/taken-* | wc -l) pictures written"

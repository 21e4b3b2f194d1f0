#!/bin/sh
# One window of tools/screenshots.sh: runs one driver script at one window shape and records the pictures it
# wrote in $SHOTS_WORK/taken-*.
#   take.sh PARADROP SCRIPT WIDTHxHEIGHT PROMOTION_ADDRESS   (- for none: promotions off)
set -eu
exe=$1 script=$2 size=$3 api=$4
[ "$api" = - ] && api=""
w=${size%x*} h=${size#*x}
tag=$(basename "$script" .drive)-$size
work=$SHOTS_WORK/$tag
mkdir -p "$work"
sed "s#@OUT@#$SHOTS_OUT#g; s#@SIZE@#$size#g" "$script" >"$work/script.drive"

xvfb=""
if command -v Xvfb >/dev/null; then
  # Xvfb picks a free display itself and writes its number once it listens, so parallel windows never race.
  Xvfb -displayfd 5 -screen 0 "${w}x${h}x24" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  i=0
  while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  if [ ! -s "$work/display" ]; then
    echo "screenshots: $tag: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    kill "$xvfb" 2>/dev/null
    exit 1
  fi
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
fi

start=$(date +%s)
set +e
SDL_AUDIODRIVER=dummy "$exe" --window --script "$work/script.drive" --log-level error \
  --set graphics.width="$w" --set graphics.height="$h" --set graphics.vsync=false \
  --set crosspromoHelper.Api="$api" >"$work/answers" 2>&1
rc=$?
set -e
[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null

sed -n 's/^screenshot //p' "$work/script.drive" >"$SHOTS_WORK/taken-$tag"
if [ $rc -ne 0 ]; then
  echo "screenshots: $script at $size failed:" >&2
  grep -v '^ok' "$work/answers" | tail -5 >&2
  exit 1
fi
echo "  $tag: $(wc -l <"$SHOTS_WORK/taken-$tag") pictures in $(($(date +%s) - start)) s"

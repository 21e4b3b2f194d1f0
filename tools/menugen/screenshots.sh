#!/bin/sh
# Screenshots of the menu for docs/: the home panel, the level choice with locked levels, the store and the
# settings, at 1280 x 720 and at 4:3, 16:10 and 21:9 window shapes. Needs a display or xvfb-run.
#   tools/menugen/screenshots.sh [path/to/paradrop]
set -eu
exe=${1:-build/release/src/app/paradrop}
out=docs
mkdir -p "$out"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
for size in 1280x720 1024x768 1280x800 1680x720; do
  w=${size%x*} h=${size#*x}
  cat >"$script" <<DRIVE
pref set int productPurchased 1
pref set int TotalLevels 4
pref set int unLockLevels 5
pref set int TotalCash 1650
pref set int Shotgun 1
load Menu
frames 90
screenshot $out/menu-main-$size.png
call @FocusNavigator Move Down
frames 5
screenshot $out/menu-focus-$size.png
call /Menu OpenMenu LevelSelection
frames 60
call /Menu SelectLevel 6
frames 130
screenshot $out/menu-levels-$size.png
call /Menu OpenMenu Store
frames 60
screenshot $out/menu-store-$size.png
call /Menu OpenMenu Settings
frames 60
screenshot $out/menu-settings-$size.png
DRIVE
  run="$exe --script $script --window --set graphics.width=$w --set graphics.height=$h --log-level error"
  if [ -z "${DISPLAY:-}" ]; then run="xvfb-run -a -s \"-screen 0 ${w}x${h}x24\" $run"; fi
  eval "$run" >/dev/null 2>&1
done
echo "wrote $(ls "$out"/menu-*.png | wc -l) screenshots to $out"

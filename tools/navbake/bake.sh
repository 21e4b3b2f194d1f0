#!/usr/bin/env bash
# Bakes the navigation meshes of the shipped scenes into content/nav, so that a first start loads them instead
# of building them (a build takes most of a cold start). Run it after changing a scene's static geometry:
#   tools/navbake/bake.sh [path/to/paradrop]
# The game finds a mesh by its geometry key, so a stale one is never used: that scene builds its own again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$root/build/release/src/app/paradrop}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

rm -f "$root"/content/nav/navmesh-*.bin
mkdir -p "$root/content/nav"
# Scenes whose ground depends on the level chosen are baked once per level.
for scene in CutScene GamePlay; do
  for level in $(seq 0 24); do
    printf 'pref set int SelectedLevel %s\nload "%s"\nframes 3\nquit\n' "$level" "$scene" >"$scratch/bake.drive"
    "$exe" --headless --profile "$scratch/profile" --script "$scratch/bake.drive" --log-level error >/dev/null
  done
done
cp "$scratch"/profile/navcache/navmesh-*.bin "$root/content/nav/"
ls -l "$root"/content/nav/navmesh-*.bin | awk '{ total += $5; n++ } END { printf "navbake: %d meshes, %d bytes\n", n, total }'

#!/bin/sh
# The renderer on an OpenGL ES 3.0 context, as a phone gives it, with the desktop GL profile switched off
# (PARADROP_GLES=1): every shader must compile as GLSL ES 3.00 and every call must exist in GLES 3.0.
#   1. the renderer's pixel tests, on headless EGL (Mesa) where there is no display;
#   2. where xvfb-run is installed, the game itself drawing the menu and a level to a screenshot.
# Exits 77 (skipped) where no GLES context can be made at all.
#   check_gles.sh RENDER_TEST_EXE PARADROP_EXE SCRATCH_DIR
set -u
render_tests=$1 exe=$2 scratch=$3
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$scratch"
out=$(PARADROP_GLES=1 "$render_tests" --gtest_filter='GlRender.*' 2>&1)
status=$?
if echo "$out" | grep -q "no GL context"; then
  echo "skipped: no OpenGL ES 3.0 context on this machine"
  exit 77
fi
[ "$status" -eq 0 ] || { echo "$out" | tail -n 30; fail "the renderer's tests fail on OpenGL ES 3.0"; }
echo "$out" | grep -q "\[  PASSED  \] [1-9]" || fail "no renderer test ran"

if command -v xvfb-run >/dev/null 2>&1; then
  for scene in Menu GamePlay; do
    # What the GL driver keeps until exit is not this check's business in sanitizer builds.
    PARADROP_GLES=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --scene "$scene" --frames 20 \
      --screenshot "$scratch/$scene.png" --profile "$scratch/profile" --fresh-profile --log-level info \
      >"$scratch/$scene.log" 2>&1 || { tail -n 20 "$scratch/$scene.log"; fail "the game cannot draw $scene on OpenGL ES"; }
    grep -q "rendering with .*OpenGL ES" "$scratch/$scene.log" || fail "$scene was not drawn on OpenGL ES"
    [ -s "$scratch/$scene.png" ] || fail "no picture of $scene"
  done
fi
echo "passed: the renderer's shaders and calls work on OpenGL ES 3.0"

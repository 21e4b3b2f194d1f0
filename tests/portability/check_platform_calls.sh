#!/bin/sh
# Only the device-facing modules talk to the system: every other file under src/ reaches SDL, POSIX and
# the environment through engine/os (or the input, render and audio modules), so an Android build replaces
# those folders and nothing else.
#   check_platform_calls.sh SOURCE_DIR
set -u
src=${1:-.}/src
allowed='^src/(engine/(os|render|input|audio)|app)/'
# SDL headers and calls; POSIX headers (and the few POSIX calls reachable through standard headers);
# reading or changing the environment.
pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|unistd\.h|pwd\.h|grp\.h|spawn\.h|signal\.h|fcntl\.h|dirent\.h|pthread\.h|sys/|poll\.h|netdb\.h|arpa/|netinet/|dlfcn\.h|termios\.h|sched\.h|semaphore\.h|syslog\.h|glob\.h|fnmatch\.h|libgen\.h|strings\.h)'
pattern="$pattern"'|\bSDL_[A-Za-z]|\b(getenv|secure_getenv|setenv|unsetenv|putenv|gmtime_r|localtime_r|getpid|getuid|geteuid|popen|fork|vfork|execv[pe]?|execl[pe]?|mmap|flock|usleep|gethostname)[[:space:]]*\('
cd "${1:-.}" || exit 2
found=$(grep -rnE "$pattern" src --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.c' | \
  grep -vE "$allowed")
if [ -n "$found" ]; then
  echo "These files call the system directly; go through engine/os (OS, Platform) instead:"
  echo "$found"
  exit 1
fi
echo "passed: no module outside engine/os, engine/render, engine/input, engine/audio and src/app calls SDL, POSIX or the environment"

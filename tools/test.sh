#!/usr/bin/env bash
# Builds every test and runs them all. Usage: tools/test.sh [--sanitize]
#   --sanitize  builds in build-asan with AddressSanitizer and UBSan (float-to-int
#               conversions included) instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

build=build
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  extra=(-DMW_SANITIZE=address,undefined,float-cast-overflow -DCMAKE_BUILD_TYPE=Debug -DMW_X11_PROCESSORS=4)
  # The GL driver leaks by design at exit; leaks are not what this run checks.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

cmake -S . -B "$build" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$build"
jobs=$(nproc)
run=()
# Without a display, the tests that need a real X window get a virtual one.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
"${run[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

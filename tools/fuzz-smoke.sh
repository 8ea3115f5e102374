#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them all briefly, several
# side by side. Each target starts from its seeds and kept regressions
# (fuzz/seeds/<name>/, fuzz/regressions/<name>/) and writes its own log,
# build-fuzz/logs/<target>.log. A crash, a sanitizer report (undefined
# behaviour included: it halts the run) or a timeout fails the target; the
# input is written to build-fuzz/artifacts/<target>-crash-… and belongs in
# fuzz/regressions/<name>/ once mended. The script fails when any target
# fails and prints the end of each failing target's log.
# Usage: tools/fuzz-smoke.sh [seconds per target, default 30]
#   FUZZ_JOBS  targets run at once (default: half the processors, 1 to 8)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
seconds=${1:-30}
jobs=${FUZZ_JOBS:-$(($(nproc) / 2))}
((jobs < 1)) && jobs=1
((jobs > 8)) && jobs=8
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DMW_FUZZ=ON -DMW_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
logs=build-fuzz/logs
artifacts=$PWD/build-fuzz/artifacts
rm -rf "$logs"
mkdir -p "$logs" "$artifacts"

# Runs one target; its status is the fuzzer's.
run_target() {
  local target=$1 seconds=$2 logs=$3 artifacts=$4
  local name inputs
  name=$(basename "$target")
  inputs=()
  # Absolute paths: a target may make the demo data its current directory.
  for dir in "$PWD/fuzz/seeds/${name#fuzz_}" "$PWD/fuzz/regressions/${name#fuzz_}"; do
    [ -d "$dir" ] && inputs+=("$dir")
  done
  local corpus=$PWD/build-fuzz/corpus/$name
  mkdir -p "$corpus"
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name-" "$corpus" "${inputs[@]}" >"$logs/$name.log" 2>&1; then
    echo "ok     $name"
  else
    echo "FAILED $name"
    touch "$logs/$name.failed"
    return 1
  fi
}
export -f run_target

shopt -s nullglob
targets=()
for target in build-fuzz/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in build-fuzz/fuzz" >&2
  exit 1
fi
echo "== ${#targets[@]} targets, $seconds s each, $jobs at a time"
status=0
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {} "$seconds" "$logs" "$artifacts" || status=1

for failed in "$logs"/*.failed; do
  log=${failed%.failed}.log
  echo "== $(basename "$log" .log) failed; the end of $log:"
  tail -n 40 "$log"
done
exit $status

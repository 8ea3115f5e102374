#!/usr/bin/env bash
# Builds the program and starts it on the demo data in data/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target elderwyn
exec build/demo/elderwyn "$@"

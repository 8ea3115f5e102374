#!/usr/bin/env bash
# Regenerates the demo data's textures in data/textures/ with mwtexgen.
# Usage: tools/texgen/make-demo-textures.sh [path/to/mwtexgen]
# Without a path, mwtexgen is built in build/ first.
set -euo pipefail
cd "$(dirname "$0")/../.."

gen=${1:-}
if [ -z "$gen" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target mwtexgen
  gen=build/tools/texgen/mwtexgen
fi
"$gen" data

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

# Seeds of the fuzz targets of the texture readers. The image decoder's
# target takes its first byte as the choice of decoder (odd: PNG, even: JPEG).
seeds=fuzz/seeds
mkdir -p $seeds/graphics_ImageDecoderFuzz $seeds/graphics_PvrFuzz $seeds/graphics_SurfaceDeclarationFuzz
{ printf '\001'; cat data/textures/flame_anim.png; } > $seeds/graphics_ImageDecoderFuzz/flame_anim.png.seed
{ printf '\000'; cat data/textures/sky.jpg; } > $seeds/graphics_ImageDecoderFuzz/sky.jpg.seed
rm -f $seeds/graphics_PvrFuzz/*
"$gen" --pvr-seeds $seeds/graphics_PvrFuzz
cp data/properties/resources.xml $seeds/graphics_SurfaceDeclarationFuzz/

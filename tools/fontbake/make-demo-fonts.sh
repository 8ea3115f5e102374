#!/usr/bin/env bash
# Regenerates the demo data's fonts in data/fonts/ with mwfontbake from the
# system's DejaVu fonts (Debian: fonts-dejavu-core).
# Usage: tools/fontbake/make-demo-fonts.sh [path/to/mwfontbake]
# Without a path, mwfontbake is built in build/ first.
set -euo pipefail
cd "$(dirname "$0")/../.."

bake=${1:-}
if [ -z "$bake" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target mwfontbake
  bake=build/tools/fontbake/mwfontbake
fi
dejavu=/usr/share/fonts/truetype/dejavu
mkdir -p data/fonts

# The body font: texts, paragraphs and menu entries.
"$bake" --font "$dejavu/DejaVuSans.ttf" --size 24 --texture-width 256 \
  --png data/fonts/body.png --xml data/fonts/body.xml

# The title font: large and bold, on a wider texture.
"$bake" --font "$dejavu/DejaVuSerif-Bold.ttf" --size 48 --texture-width 1024 \
  --png data/fonts/title.png --xml data/fonts/title.xml

# The seed of the font fuzz target: a small font description with kerning.
mkdir -p fuzz/seeds/graphics_FontCacheFuzz
"$bake" --font "$dejavu/DejaVuSans.ttf" --size 12 --texture-width 64 --chars "AVTaoy.," \
  --png /dev/null --xml fuzz/seeds/graphics_FontCacheFuzz/small.xml

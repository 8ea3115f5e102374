#!/usr/bin/env bash
# Regenerates the demo data's WebM videos in data/videos/ and the WebM fuzz
# target's seeds with mwwebmgen.
# Usage: tools/webmgen/make-demo-videos.sh [path/to/mwwebmgen]
# Without a path, mwwebmgen is built in build/ first.
set -euo pipefail
cd "$(dirname "$0")/../.."

gen=${1:-}
if [ -z "$gen" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target mwwebmgen
  gen=build/tools/webmgen/mwwebmgen
fi
mkdir -p data/videos

# A translucent pair of 2 s at 25 frames a second: a moving colour field and
# the breathing soft disc that cuts it out; a key frame every second.
"$gen" --size 256x144 --frames 50 --interval 40 --keyframe-every 25 --quality 32 \
  -o data/videos/demo_color.webm --alpha data/videos/demo_alpha.webm

# Seeds of the reader's fuzz target: a tiny video with key frames, one
# without a segment duration, and one with tenth-of-a-millisecond ticks.
seeds=fuzz/seeds/graphics_WebMFuzz
mkdir -p "$seeds"
"$gen" --size 16x16 --frames 6 --interval 40 --keyframe-every 3 --quality 40 -o "$seeds/keys.webm"
"$gen" --size 24x16 --frames 4 --interval 50 --no-duration --picture frames -o "$seeds/noduration.webm"
"$gen" --size 16x8 --frames 3 --interval 33 --timecode-scale 100000 --picture flat:81:90:240 -o "$seeds/ticks.webm"

# Seeds of the translucent player's fuzz target: a colour video and its alpha
# video one after the other (the target splits at the second EBML header).
pairs=fuzz/seeds/graphics_WebMTranslucentFuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pairs"
"$gen" --size 16x16 --frames 6 --interval 40 --keyframe-every 3 --quality 40 -o "$work/c.webm" --alpha "$work/a.webm"
cat "$work/c.webm" "$work/a.webm" >"$pairs/keys.pair"
"$gen" --size 24x16 --frames 4 --interval 50 --no-duration --picture frames -o "$work/c.webm" --alpha "$work/a.webm"
cat "$work/c.webm" "$work/a.webm" >"$pairs/noduration.pair"
# Sizes that differ: the pair is refused.
"$gen" --size 16x16 --frames 2 --interval 40 -o "$work/c.webm"
"$gen" --size 16x8 --frames 2 --interval 40 -o "$work/a.webm"
cat "$work/c.webm" "$work/a.webm" >"$pairs/sizes-differ.pair"

# The bedroom's dialogue (data/properties/dialogue.xml): each speaker's idle
# video is one quiet colour, its talk video the moving colour field; a second
# of 25 frames, looped by the scene.
"$gen" --size 220x300 --frames 25 --interval 40 --keyframe-every 25 --quality 40 --picture flat:120:150:110 \
  -o data/videos/dlg_hero_idle.webm
"$gen" --size 220x300 --frames 25 --interval 40 --keyframe-every 25 --quality 40 -o data/videos/dlg_hero_talk.webm
"$gen" --size 220x300 --frames 25 --interval 40 --keyframe-every 25 --quality 40 --picture flat:150:140:120 \
  -o data/videos/dlg_miller_idle.webm
"$gen" --size 220x300 --frames 25 --interval 40 --keyframe-every 25 --quality 40 -o data/videos/dlg_miller_talk.webm
# The cut scene at the end of Level1 (data/properties/cutscenes.xml): the
# lantern's story in Theora, the looping choice under its question in WebM,
# and the two answers, one of each kind.
ogvgen=${OGVGEN:-build/tools/ogvgen/mwogvgen}
[ -x "$ogvgen" ] || cmake --build build --target mwogvgen
"$ogvgen" --size 320x180 --fps 25 --frames 75 --quality 40 --pattern bars -o data/videos/cs_lantern_story.ogv
"$gen" --size 320x180 --frames 50 --interval 40 --keyframe-every 25 --quality 32 -o data/videos/cs_lantern_choice.webm
"$ogvgen" --size 320x180 --fps 25 --frames 50 --quality 40 --pattern ramp -o data/videos/cs_lantern_follow.ogv
"$gen" --size 320x180 --frames 50 --interval 40 --keyframe-every 25 --quality 32 --picture flat:81:90:240 \
  -o data/videos/cs_lantern_stay.webm

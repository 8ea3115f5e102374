#!/usr/bin/env bash
# The scene music of the demo (data/properties/scene_musics.xml): a track per
# level, the brewing level's, a minigame's and an event's. Each plays once;
# the scene music pauses between plays. Called by make-demo-sounds.sh with
# the path of mwsoundgen.
# Usage: tools/soundgen/make-scene-music.sh path/to/mwsoundgen
set -euo pipefail
cd "$(dirname "$0")/../.."
gen=$1
mkdir -p data/sounds

# Chords, root position.
Am=220.00+261.63+329.63
F=174.61+220.00+261.63
C=261.63+329.63+392.00
G=196.00+246.94+293.66
Dm=293.66+349.23+440.00
Bb=233.08+293.66+349.23
A=220.00+277.18+329.63
Em=164.81+196.00+246.94
D=146.83+185.00+220.00

# The mill in Level1 at dusk: Am, F, C, G twice, 1.5 s a chord (12 s).
"$gen" --channels 2 --amplitude 0.35 --fade 0.05 -o data/sounds/music_mill.ogg \
  chord:$Am:1.5 chord:$F:1.5 chord:$C:1.5 chord:$G:1.5 \
  chord:$Am:1.5 chord:$F:1.5 chord:$C:1.5 chord:$G:1.5
# The loft and cellar of Level2: Dm, Bb, F, A twice (12 s).
"$gen" --channels 2 --amplitude 0.35 --fade 0.05 -o data/sounds/music_loft.ogg \
  chord:$Dm:1.5 chord:$Bb:1.5 chord:$F:1.5 chord:$A:1.5 \
  chord:$Dm:1.5 chord:$Bb:1.5 chord:$F:1.5 chord:$A:1.5
# The witch's kitchen of the brewing level: Em, C, G, D, 2 s a chord (8 s).
"$gen" --channels 2 --amplitude 0.3 --fade 0.05 -o data/sounds/music_brewing.ogg \
  chord:$Em:2 chord:$C:2 chord:$G:2 chord:$D:2
# A minigame's tune: a quick C major arpeggio up and down, four times (6.4 s).
arpeggio="tone:523.25:0.2 tone:659.25:0.2 tone:783.99:0.2 tone:1046.5:0.2 tone:783.99:0.2 tone:659.25:0.2 tone:523.25:0.2 silence:0.2"
# shellcheck disable=SC2086
"$gen" --channels 2 --amplitude 0.3 --fade 0.01 -o data/sounds/music_puzzle.ogg \
  $arpeggio $arpeggio $arpeggio $arpeggio
# A discovery: a rising glide into a bright major chord (4 s), played once by
# the script's event_track before the scene's music goes on.
"$gen" --channels 2 --amplitude 0.35 --fade 0.03 -o data/sounds/music_discovery.ogg \
  sweep:392:784:0.8 chord:$C:1.2 chord:523.25+659.25+783.99:2

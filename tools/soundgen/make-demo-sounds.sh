#!/usr/bin/env bash
# Regenerates the demo data's sounds in data/sounds/ with mwsoundgen.
# Usage: tools/soundgen/make-demo-sounds.sh [path/to/mwsoundgen]
# Without a path, mwsoundgen is built in build/ first.
set -euo pipefail
cd "$(dirname "$0")/../.."

gen=${1:-}
if [ -z "$gen" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target mwsoundgen
  gen=build/tools/soundgen/mwsoundgen
fi
mkdir -p data/sounds

# A short interface click: a bright blip and a breath of noise.
"$gen" --channels 1 --amplitude 0.6 --fade 0.002 -o data/sounds/click.ogg \
  tone:1800:0.02 noise:0.03

# A looping music theme of 20 s: the progression C, Am, F, G played twice,
# each chord 2.5 s; the fades at both ends let the loop wrap without a click.
C=261.63+329.63+392.00
Am=220.00+261.63+329.63
F=174.61+220.00+261.63
G=196.00+246.94+293.66
"$gen" --channels 2 --amplitude 0.4 --fade 0.02 -o data/sounds/music_theme.ogg \
  chord:$C:2.5 chord:$Am:2.5 chord:$F:2.5 chord:$G:2.5 \
  chord:$C:2.5 chord:$Am:2.5 chord:$F:2.5 chord:$G:2.5

# A 2 s "voice line": rising and falling glides in a speaking voice's range.
"$gen" --channels 1 --amplitude 0.5 --fade 0.01 -o data/sounds/voice_hello.ogg \
  sweep:180:260:0.35 sweep:260:200:0.4 silence:0.15 sweep:210:320:0.45 sweep:320:190:0.5 silence:0.15

# The level's effects (data/properties/sounds.xml, scripts of quest.xml).
# A bronze bell: a chord of its partials, then a quieter tail.
"$gen" --channels 1 --amplitude 0.5 --fade 0.01 -o data/sounds/bell_ring.ogg \
  chord:440+1056+1320+1760:0.4 chord:440+1056:0.8
# A crow's two caws: falling rasps.
"$gen" --channels 1 --amplitude 0.5 --fade 0.01 --seed 3 -o data/sounds/crow_caw.ogg \
  sweep:900:620:0.18 noise:0.04 silence:0.12 sweep:860:560:0.22 noise:0.04
# Old wood giving way: a low groan and a crack.
"$gen" --channels 1 --amplitude 0.6 --fade 0.01 --seed 5 -o data/sounds/wood_creak.ogg \
  sweep:140:95:0.5 sweep:95:160:0.3 noise:0.08
# A mouse's squeak.
"$gen" --channels 1 --amplitude 0.4 --fade 0.005 -o data/sounds/mouse_squeak.ogg \
  sweep:3200:4200:0.08 silence:0.05 sweep:3600:4400:0.06
# The lock's tumblers and the lid coming up.
"$gen" --channels 1 --amplitude 0.5 --fade 0.003 --seed 7 -o data/sounds/lock_open.ogg \
  tone:1400:0.03 silence:0.06 tone:1100:0.03 silence:0.1 sweep:300:180:0.4
# Oil poured into the lantern: a soft gurgle.
"$gen" --channels 1 --amplitude 0.35 --fade 0.05 --seed 9 -o data/sounds/oil_pour.ogg \
  sweep:220:320:0.3 sweep:320:240:0.3 sweep:240:360:0.3
# A match struck and the wick catching.
"$gen" --channels 1 --amplitude 0.5 --fade 0.01 --seed 11 -o data/sounds/match_strike.ogg \
  noise:0.12 silence:0.1 sweep:90:60:0.6

# The game shell's effects. A miniscene opening or closing: a soft airy whoosh.
"$gen" --channels 1 --amplitude 0.35 --fade 0.04 --seed 13 -o data/sounds/mini_open_close.ogg \
  noise:0.06 sweep:420:760:0.18 sweep:760:520:0.14
# An item going into the inventory: two bright rising notes.
"$gen" --channels 1 --amplitude 0.45 --fade 0.01 -o data/sounds/add_to_inventory.ogg \
  tone:880:0.08 chord:1318.5+1760:0.22

# Seeds of the decoder's fuzz target: a tiny mono and a tiny stereo file.
mkdir -p fuzz/seeds/sound_OggStreamFuzz
"$gen" --channels 1 --rate 8000 --quality 0 -o fuzz/seeds/sound_OggStreamFuzz/mono.ogg tone:440:0.1
"$gen" --channels 2 --rate 22050 --quality 0 -o fuzz/seeds/sound_OggStreamFuzz/stereo.ogg chord:300+500:0.1 noise:0.05

# The inventory: its slide up or down, an arrow's scroll and the lock.
"$gen" --channels 1 --amplitude 0.35 --fade 0.02 --seed 13 -o data/sounds/inv_show_hide.ogg \
  sweep:180:260:0.25 noise:0.05
"$gen" --channels 1 --amplitude 0.4 --fade 0.005 -o data/sounds/inv_move.ogg \
  tone:900:0.03 sweep:900:700:0.06
"$gen" --channels 1 --amplitude 0.5 --fade 0.003 --seed 17 -o data/sounds/inv_fix.ogg \
  tone:1500:0.02 silence:0.04 tone:1200:0.03

# Background sounds of the level's scenes (data/properties/background_sounds.xml).
# Wind over the yard: soft noise that loops (the fades let it wrap).
"$gen" --channels 2 --amplitude 0.18 --fade 0.3 --seed 19 -o data/sounds/bg_wind.ogg \
  noise:6
# Birds now and then: a few short chirps.
"$gen" --channels 1 --amplitude 0.3 --fade 0.005 -o data/sounds/bg_birds.ogg \
  sweep:2600:3400:0.07 silence:0.08 sweep:2800:3600:0.06 silence:0.25 sweep:3000:2400:0.12
# The mill wheel turning inside: a slow low groan, looped.
"$gen" --channels 1 --amplitude 0.3 --fade 0.2 --seed 23 -o data/sounds/bg_mill_wheel.ogg \
  sweep:70:95:1.5 sweep:95:70:1.5
# The lantern's flame once lit: a quiet flutter, looped.
"$gen" --channels 1 --amplitude 0.12 --fade 0.2 --seed 29 -o data/sounds/bg_lantern_flame.ogg \
  noise:1.2 sweep:120:140:0.8 noise:1
# The brewing level's cauldron: slow bubbles, looped.
"$gen" --channels 1 --amplitude 0.3 --fade 0.1 -o data/sounds/bg_cauldron.ogg \
  sweep:180:260:0.15 silence:0.35 sweep:150:230:0.12 silence:0.5 sweep:200:300:0.1 silence:0.4
# Level2's workroom: the stove crackling low, soft pops over a hiss, looped.
"$gen" --channels 1 --amplitude 0.15 --fade 0.2 --seed 53 -o data/sounds/bg_workroom_stove.ogg \
  noise:0.6 tone:140:0.03 noise:0.4 tone:190:0.02 noise:0.8 tone:160:0.03 noise:0.5
# mg24a: Level2's mill pond: water lapping and now and then a frog, looped.
"$gen" --channels 1 --amplitude 0.14 --fade 0.3 --seed 61 -o data/sounds/bg_pond.ogg \
  noise:1.2 sweep:180:120:0.12 noise:0.9 sweep:200:140:0.1 silence:0.1 sweep:190:130:0.12 noise:1.4
# mg24b: Level2's gear room: the great wheels grinding, a low rumble with a
# wooden creak now and then, looped.
"$gen" --channels 1 --amplitude 0.2 --fade 0.2 --seed 1751 -o data/sounds/bg_gears_grind.ogg \
  sweep:55:65:0.8 noise:0.15 sweep:65:55:0.8 sweep:300:240:0.12 sweep:55:60:0.9 noise:0.1
# mg24b: the gear room's bar automat: a detail taken (a light tick), sent
# back (a slide falling), put on a wrong field (a dull buzz), put on its own
# (a brass clunk) and all home (a rising chime); the lizard machine: a gear
# ticking round (looped), the sparks crackling (looped), the mechanism's
# chug (looped) and the machine started (a bright chord).
"$gen" --channels 1 --amplitude 0.4 --fade 0.004 --seed 1761 -o data/sounds/mg_bar_select.ogg \
  tone:1500:0.02 noise:0.01 tone:1900:0.03
"$gen" --channels 1 --amplitude 0.3 --fade 0.02 --seed 1762 -o data/sounds/mg_bar_reset.ogg \
  sweep:700:300:0.25 noise:0.05
"$gen" --channels 1 --amplitude 0.35 --fade 0.01 --seed 1763 -o data/sounds/mg_bar_wrong.ogg \
  tone:140:0.12 silence:0.03 tone:120:0.15
"$gen" --channels 1 --amplitude 0.45 --fade 0.005 --seed 1764 -o data/sounds/mg_bar_place.ogg \
  tone:520:0.03 noise:0.02 chord:660+990:0.12
"$gen" --channels 1 --amplitude 0.4 --fade 0.02 -o data/sounds/mg_bar_done.ogg \
  chord:523.25+659.25:0.2 chord:659.25+783.99:0.2 chord:523.25+783.99+1046.5:0.7
"$gen" --channels 1 --amplitude 0.25 --fade 0.02 --seed 1765 -o data/sounds/mg_factory_gear.ogg \
  tone:900:0.02 silence:0.2 tone:850:0.02 silence:0.2 tone:900:0.02 silence:0.2 tone:850:0.02 silence:0.2
"$gen" --channels 1 --amplitude 0.15 --fade 0.05 --seed 1766 -o data/sounds/mg_factory_sparks.ogg \
  noise:0.05 silence:0.1 noise:0.03 silence:0.2 noise:0.06 silence:0.15 noise:0.02 silence:0.3
"$gen" --channels 1 --amplitude 0.3 --fade 0.05 --seed 1767 -o data/sounds/mg_factory_mechanism.ogg \
  sweep:80:95:0.3 noise:0.1 sweep:95:80:0.3 noise:0.1
"$gen" --channels 1 --amplitude 0.4 --fade 0.02 -o data/sounds/mg_factory_done.ogg \
  chord:392+493.88:0.2 chord:440+554.37:0.2 chord:392+587.33+783.99:0.8
# mg24a: the pond's archive fountain (a stone button pressed, the water
# running) and pixie stones (a sign cast, the stones' chime when won).
"$gen" --channels 1 --amplitude 0.5 --fade 0.004 --seed 67 -o data/sounds/mg_fountain_press.ogg \
  tone:320:0.04 noise:0.03 tone:240:0.05
"$gen" --channels 1 --amplitude 0.3 --fade 0.2 --seed 71 -o data/sounds/mg_fountain_flow.ogg \
  noise:0.4 sweep:600:900:0.2 noise:1.2
"$gen" --channels 1 --amplitude 0.4 --fade 0.01 -o data/sounds/mg_pixie_cast.ogg \
  sweep:1200:1800:0.08 tone:1800:0.12
"$gen" --channels 1 --amplitude 0.4 --fade 0.02 -o data/sounds/mg_pixie_win.ogg \
  tone:1046.5:0.15 tone:1318.5:0.15 tone:1568:0.15 chord:1046.5+1318.5+1568:0.6
# The notepad: a page turning (a soft rustle that rises), a pencil scratch
# when something is written in, a short tick when a task is done, and the
# note voice read aloud (a murmur of low tones).
"$gen" --channels 1 --amplitude 0.35 --fade 0.02 --seed 23 -o data/sounds/notepad_page.ogg \
  noise:0.08 sweep:300:900:0.12 noise:0.1
"$gen" --channels 1 --amplitude 0.3 --fade 0.01 --seed 29 -o data/sounds/notepad_pencil.ogg \
  noise:0.05 silence:0.03 noise:0.07 silence:0.02 noise:0.04
"$gen" --channels 1 --amplitude 0.5 --fade 0.004 -o data/sounds/notepad_tick.ogg \
  tone:1100:0.04 tone:1650:0.08
"$gen" --channels 1 --amplitude 0.4 --fade 0.05 -o data/sounds/notepad_voice.ogg \
  sweep:180:230:0.4 sweep:230:170:0.3 silence:0.1 sweep:200:260:0.35 sweep:260:190:0.35

# Level2's jigsaw. A scrap of paper taken up: a dry rustle.
"$gen" --channels 1 --amplitude 0.35 --fade 0.01 --seed 41 -o data/sounds/mg_jigsaw_take.ogg \
  noise:0.05 sweep:2400:1800:0.04 noise:0.04
# Paper laid on the board: a soft tap.
"$gen" --channels 1 --amplitude 0.4 --fade 0.005 --seed 43 -o data/sounds/mg_jigsaw_put.ogg \
  tone:260:0.03 noise:0.03
# A piece snapping into its place: a light two-note chime.
"$gen" --channels 1 --amplitude 0.4 --fade 0.01 -o data/sounds/mg_jigsaw_right.ogg \
  chord:880+1320:0.12 chord:1175+1760:0.3
# The drawing whole again: a rising arpeggio ending on a chord.
"$gen" --channels 1 --amplitude 0.4 --fade 0.02 -o data/sounds/mg_jigsaw_whole.ogg \
  tone:523.25:0.14 tone:659.25:0.14 tone:783.99:0.14 chord:523.25+659.25+783.99+1046.5:0.9
# Level2's mill model and cellar. The model's sails creaking round one step:
# a dry wooden creak that rises and settles.
"$gen" --channels 1 --amplitude 0.4 --fade 0.02 --seed 31 -o data/sounds/mill_sails_turn.ogg \
  sweep:260:340:0.25 noise:0.05 sweep:340:280:0.35 noise:0.04
# A found thing in the cellar: a short bright twinkle.
"$gen" --channels 1 --amplitude 0.4 --fade 0.005 -o data/sounds/pick_ten_find.ogg \
  tone:1568:0.06 tone:2093:0.12
# All ten found: a rising chord.
"$gen" --channels 1 --amplitude 0.45 --fade 0.02 -o data/sounds/pick_ten_done.ogg \
  chord:523.25+659.25:0.2 chord:659.25+783.99:0.2 chord:783.99+1046.5+1318.5:0.6
# Level2's toggle locks (data/properties/minigames/cave_chest_game.xml,
# archive_plate.xml, bell_minigame.xml): a star of the chest lit or put out
# (a glassy chime), a plate of the archive box turning (stone on wood), the
# bell frame's lever pulled (a clunk and a ratchet).
"$gen" --channels 1 --amplitude 0.4 --fade 0.01 -o data/sounds/star_chime.ogg \
  chord:1568+2352:0.08 chord:1976+2964:0.3
"$gen" --channels 1 --amplitude 0.45 --fade 0.01 --seed 41 -o data/sounds/plate_turn.ogg \
  noise:0.05 sweep:220:160:0.35 noise:0.06
"$gen" --channels 1 --amplitude 0.5 --fade 0.005 --seed 43 -o data/sounds/lever_pull.ogg \
  tone:180:0.05 noise:0.03 silence:0.04 tone:900:0.02 silence:0.03 tone:900:0.02 silence:0.03 tone:900:0.02

# The cut scene at the end of Level1: its voices (the story, the question
# that loops with the choice, the two answers) and its music, which loops
# through the story and the choice.
"$gen" --channels 1 --amplitude 0.5 --fade 0.01 -o data/sounds/vo_cs_lantern_story.ogg \
  sweep:170:250:0.4 sweep:250:190:0.45 silence:0.2 sweep:200:300:0.4 sweep:300:180:0.55 silence:0.2
"$gen" --channels 1 --amplitude 0.5 --fade 0.01 -o data/sounds/vo_cs_lantern_choice.ogg \
  sweep:190:280:0.35 sweep:280:330:0.3 silence:0.6
"$gen" --channels 1 --amplitude 0.5 --fade 0.01 -o data/sounds/vo_cs_lantern_follow.ogg \
  sweep:220:300:0.3 sweep:300:200:0.5 silence:0.2
"$gen" --channels 1 --amplitude 0.5 --fade 0.01 -o data/sounds/vo_cs_lantern_stay.ogg \
  sweep:200:160:0.4 sweep:160:230:0.4 silence:0.2
"$gen" --channels 2 --amplitude 0.3 --fade 0.02 -o data/sounds/music_cs_lantern.ogg \
  chord:146.83+220.00+293.66:2 chord:130.81+196.00+261.63:2
# The scene music: its own list.
tools/soundgen/make-scene-music.sh "$gen"

# The puzzles of Level2's workroom. The tool board's hooks turning: a creak and a tick.
"$gen" --channels 1 --amplitude 0.4 --fade 0.01 --seed 61 -o data/sounds/tool_hooks_turn.ogg \
  sweep:180:140:0.4 noise:0.03 silence:0.4 tone:1500:0.02
# The witch hollow's tiles grinding round and its ropes running over the beam.
"$gen" --channels 1 --amplitude 0.35 --fade 0.05 --seed 63 -o data/sounds/minigames_hollow_move.ogg \
  sweep:90:120:0.7 sweep:120:80:0.7
"$gen" --channels 1 --amplitude 0.25 --fade 0.05 --seed 65 -o data/sounds/minigames_hollow_rope.ogg \
  noise:0.4 sweep:600:500:0.3 noise:0.4
# The sluice: chips pushed through the water, and all of them lifted back.
"$gen" --channels 1 --amplitude 0.35 --fade 0.03 --seed 67 -o data/sounds/sluice_push.ogg \
  noise:0.1 sweep:300:200:0.3
"$gen" --channels 1 --amplitude 0.35 --fade 0.03 --seed 69 -o data/sounds/sluice_reset.ogg \
  sweep:200:500:0.4 noise:0.1 sweep:500:300:0.3
# The miller's ghost and the hero in the bedroom (data/properties/dialogue.xml):
# the hero's lines glide in a higher voice, the miller's lower and slower,
# with a breath of noise like a draught through the mill.
"$gen" --channels 1 --amplitude 0.45 --fade 0.02 -o data/sounds/dlg_hero_line.ogg \
  sweep:240:320:0.3 sweep:320:260:0.3 silence:0.1 sweep:270:360:0.35 sweep:360:250:0.35
"$gen" --channels 1 --amplitude 0.45 --fade 0.04 --seed 47 -o data/sounds/dlg_miller_line.ogg \
  noise:0.06 sweep:120:160:0.45 sweep:160:110:0.45 silence:0.12 sweep:130:175:0.5 sweep:175:105:0.55
# Level2's kitchen tiles: a soft tick as the pointer comes onto a tile, a
# ceramic click when one is taken or let go, the scrape of tiles sliding,
# the reset knob's clunk, and a warm rising chord when every stud is lit.
"$gen" --channels 1 --amplitude 0.25 --fade 0.004 -o data/sounds/mg_kitchen_hover.ogg \
  tone:1400:0.03
"$gen" --channels 1 --amplitude 0.4 --fade 0.004 --seed 61 -o data/sounds/mg_kitchen_click.ogg \
  tone:2200:0.02 noise:0.02 tone:1600:0.04
"$gen" --channels 1 --amplitude 0.3 --fade 0.05 --seed 67 -o data/sounds/mg_kitchen_slide.ogg \
  noise:0.3 sweep:300:240:0.4 noise:0.3
"$gen" --channels 1 --amplitude 0.45 --fade 0.01 --seed 71 -o data/sounds/mg_kitchen_reset.ogg \
  tone:160:0.06 noise:0.04 tone:120:0.1
"$gen" --channels 1 --amplitude 0.4 --fade 0.02 -o data/sounds/mg_kitchen_done.ogg \
  chord:392+493.88:0.2 chord:493.88+587.33:0.2 chord:392+587.33+783.99:0.7
# Level2's ring lock: a slot taken (a metal tick), the ring grinding round
# (a rough hum that the lock loops while two tiles travel), a tile come
# home (a bright two-note chime).
"$gen" --channels 1 --amplitude 0.4 --fade 0.004 --seed 73 -o data/sounds/mg_chest_take_put.ogg \
  tone:1900:0.02 noise:0.02 tone:1200:0.03
"$gen" --channels 1 --amplitude 0.25 --fade 0.05 --seed 79 -o data/sounds/mg_chest_ring.ogg \
  sweep:110:130:0.25 noise:0.1 sweep:130:110:0.25 noise:0.1
"$gen" --channels 1 --amplitude 0.4 --fade 0.01 -o data/sounds/mg_chest_true.ogg \
  chord:1318.5+1975.5:0.1 chord:1760+2637:0.35
# Level2's sliding parts: a ball rolling in its wooden groove (a low rumble,
# looped while it rolls) and the ball settling on its place (a small knock).
"$gen" --channels 1 --amplitude 0.25 --fade 0.05 --seed 83 -o data/sounds/mg_bed_roll.ogg \
  noise:0.2 sweep:90:110:0.2 noise:0.2
"$gen" --channels 1 --amplitude 0.45 --fade 0.005 --seed 89 -o data/sounds/mg_bed_put.ogg \
  tone:700:0.03 noise:0.02 tone:350:0.06

# The main menu: a calm looping theme of 16 s (Dm, Bb, F, C, each 2 s, twice)
# and its ambience, an owl's hoot now and then over the wind.
Dm=146.83+220.00+293.66
Bb=116.54+233.08+293.66
F2=174.61+261.63+349.23
C2=130.81+261.63+329.63
"$gen" --channels 2 --amplitude 0.35 --fade 0.05 -o data/sounds/music_main_menu.ogg \
  chord:$Dm:2 chord:$Bb:2 chord:$F2:2 chord:$C2:2 chord:$Dm:2 chord:$Bb:2 chord:$F2:2 chord:$C2:2
"$gen" --channels 1 --amplitude 0.35 --fade 0.03 -o data/sounds/menu_owl.ogg \
  sweep:420:380:0.35 silence:0.2 sweep:430:370:0.6

# mg24f: the pond's puzzles. The altar: a crystal grinding round on its
# stone, a crystal coming alight (a rising chime), one going dark (a falling one).
"$gen" --channels 1 --amplitude 0.35 --fade 0.03 --seed 1950 -o data/sounds/mg_altar_rotate.ogg \
  sweep:220:330:0.3 noise:0.15
"$gen" --channels 1 --amplitude 0.4 --fade 0.02 -o data/sounds/mg_altar_activate.ogg \
  chord:1046.5+1568:0.12 chord:1318.5+1975.5:0.4
"$gen" --channels 1 --amplitude 0.35 --fade 0.02 -o data/sounds/mg_altar_deactivate.ogg \
  sweep:880:440:0.25
# The shells: one opened (a soft wet click), a pair found (a bright run of
# three notes), a pair that closes again (two low knocks).
"$gen" --channels 1 --amplitude 0.4 --fade 0.005 --seed 1970 -o data/sounds/mg_shells_click.ogg \
  tone:600:0.03 noise:0.04
"$gen" --channels 1 --amplitude 0.4 --fade 0.02 -o data/sounds/mg_shells_right.ogg \
  tone:784:0.1 tone:988:0.1 chord:1175+1568:0.35
"$gen" --channels 1 --amplitude 0.4 --fade 0.01 --seed 1971 -o data/sounds/mg_shells_wrong.ogg \
  tone:220:0.06 silence:0.06 tone:180:0.08

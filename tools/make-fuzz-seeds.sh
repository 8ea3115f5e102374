#!/usr/bin/env bash
# Writes the seeds of the fuzz targets whose inputs no data tool makes: the
# developer input replay file, the XDG user-dirs file, and the demo's sound
# and font declarations. (Textures, videos, fonts, clips and movies get their
# seeds from their own tools' make-demo-*.sh scripts.)
# Usage: tools/make-fuzz-seeds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=fuzz/seeds

# Little-endian integers as raw bytes.
bytes() {
  local value=$1 count=$2 i
  for ((i = 0; i < count; ++i)); do
    printf "\\$(printf %03o $(((value >> (8 * i)) & 255)))"
  done
}
# One 16-byte replay record: time ms, kind | modifiers << 4, code, x, y.
record() {
  bytes "$1" 4; bytes "$2" 1; bytes 0 1; bytes "$3" 2; bytes "$4" 2; bytes "$5" 2; bytes 0 4
}

replay=$seeds/app_InputReplayFuzz
mkdir -p "$replay"
{
  bytes 16 4; bytes 8 4
  record 0 2 0 100 200          # mouse move
  record 10 0 1 100 200         # left button down
  record 20 1 1 104 202         # and up
  record 30 $((5 | 1 << 4)) 65 1 0 # key down with Shift, key data 1
  record 35 6 65 1 0            # key up
  record 40 7 97 0 0            # character "a"
  record 50 4 $((65536 - 120)) 10 10 # wheel, 120 back
  record 60 9 0 0 0             # a kind that is skipped
} >"$replay/inputs.replay"
{ bytes 16 4; bytes 0 4; } >"$replay/empty.replay"
# A count the file does not hold: refused.
{ bytes 16 4; bytes 3 4; record 0 2 0 1 1; } >"$replay/short.replay"

userdirs=$seeds/platform_UserDirsFuzz
mkdir -p "$userdirs"
cat >"$userdirs/user-dirs.dirs" <<'DIRS'
# The folders of the user
XDG_DESKTOP_DIR="$HOME/Desktop"
XDG_DOWNLOAD_DIR="$HOME/Downloads"
  XDG_DOCUMENTS_DIR="$HOME/Papers/2026"
XDG_MUSIC_DIR="/srv/music"
DIRS
printf 'XDG_DOCUMENTS_DIR="/data/docs"\r\nXDG_DOCUMENTS_DIR="relative/ignored"\r\n' >"$userdirs/absolute-crlf.dirs"

mkdir -p $seeds/sound_SoundDeclarationXmlFuzz $seeds/core_FontDeclarationFuzz
cp data/properties/sounds.xml $seeds/sound_SoundDeclarationXmlFuzz/
cp data/properties/fonts.xml $seeds/core_FontDeclarationFuzz/

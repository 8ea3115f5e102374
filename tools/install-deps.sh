#!/usr/bin/env bash
# Installs, when missing, every Debian package that building, testing and
# running the program needs. Run as root (or through sudo); as another user it
# prints the command to run and fails.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config clang
  # libraries the framework calls
  libsdl2-dev libgl1-mesa-dri libopenal-dev libjpeg-dev libpng-dev zlib1g-dev liblzo2-dev
  libogg-dev libvorbis-dev libtheora-dev libvpx-dev libwebm-dev libboost-dev libloki-dev
  # tests, benchmarks and data tools
  libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth xdotool x11-apps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    exec sudo "$0" "$@"
  fi
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

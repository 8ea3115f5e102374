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
  libogg-dev libvorbis-dev libtheora-dev libvpx-dev libwebm-dev libboost-dev libloki-dev libdbus-1-dev
  # tests, benchmarks and data tools
  libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth xdotool x11-apps
  # the screen-lock tests run message bus daemons of their own
  dbus-daemon
)

repo=$(cd "$(dirname "$0")/.." && pwd)

# Debian's libwebm-dev ships the library but not the headers of its mkvparser
# and mkvmuxer classes. They come from the source package of the same version,
# fetched with apt's own client from the deb-src twin of the machine's sources
# (checked against the archive's signed index) into <repo>/.deps/libwebm.
# Only headers are used from it; the program links the system library.
ensure_libwebm_headers() {
  local dest="$repo/.deps/libwebm"
  if [ -f "$dest/mkvparser/mkvparser.h" ] && [ -f "$dest/mkvmuxer/mkvmuxer.h" ]; then
    return 0
  fi
  local version
  version=$(dpkg-query -W -f='${source:Version}' libwebm-dev 2>/dev/null || true)
  local work
  work=$(mktemp -d)
  chmod 755 "$work"
  mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial" "$work/dl"
  local src
  for src in /etc/apt/sources.list.d/*.sources; do
    [ -f "$src" ] && sed 's/^Types: deb$/Types: deb-src/' "$src" >"$work/parts/$(basename "$src")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/parts/main.list"
  fi
  local opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/parts"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
  local want=libwebm
  [ -n "$version" ] && want="libwebm=$version"
  echo "Fetching the libwebm source headers ($want) into $dest"
  if ! apt-get "${opts[@]}" update -qq ||
    ! (cd "$work/dl" && apt-get "${opts[@]}" source --download-only -qq "$want" &&
      tar xf libwebm_*.orig.tar.*); then
    rm -rf "$work"
    echo "Could not fetch the libwebm source package" >&2
    return 1
  fi
  local top
  top=$(find "$work/dl" -mindepth 2 -maxdepth 2 -name mkvparser -type d | head -n 1)
  if [ -z "$top" ]; then
    rm -rf "$work"
    echo "The libwebm source package holds no mkvparser folder" >&2
    return 1
  fi
  rm -rf "$dest"
  mkdir -p "$(dirname "$dest")"
  mv "$(dirname "$top")" "$dest"
  rm -rf "$work"
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  ensure_libwebm_headers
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
ensure_libwebm_headers

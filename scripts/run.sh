#!/usr/bin/env bash
# Builds the two programs alone (no tests), installs them stripped into the build tree, and
# runs the launcher: in FOLDER when given, else in the demo game folder made in the build
# tree. Installs the missing Debian packages the build needs first.
# Usage: scripts/run.sh [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

folder=""
if [ "$#" -ge 1 ]; then
  # Resolved before leaving the caller's folder, so that a relative path means theirs.
  if [ ! -d "$1" ]; then
    echo "No such folder: $1" >&2
    exit 1
  fi
  folder="$(cd "$1" && pwd)"
fi
cd "$root"

scripts/install_packages.sh cmake ninja-build g++

cmake --preset release >/dev/null
cmake --build --preset release
install_dir="$root/build/release/install"
cmake --install build/release --strip --prefix "$install_dir" >/dev/null

if [ -z "$folder" ]; then
  folder="$root/build/release/demo"
  # A demo played before keeps its state (patched art, RUNIT.BAT, backups) between runs.
  [ -d "$folder" ] || scripts/make_demo_folder.sh "$folder" >/dev/null
  # Stays on the terminal's normal screen, where it shows again when the launcher ends.
  cat <<INFO

Demo game folder: $folder
Its duke3d is a stand-in that only prints the arguments the launcher gives it.
For the real game, start the launcher from your game's folder instead:
  scripts/run.sh /path/to/your/game
  or: cd /path/to/your/game && $install_dir/bin/keldomar

INFO
fi

cd "$folder"
exec "$install_dir/bin/keldomar"

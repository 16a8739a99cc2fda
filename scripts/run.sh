#!/usr/bin/env bash
# Builds the launcher and runs it: in FOLDER when given, else in the demo game folder made
# in the build tree. Installs missing Debian packages first.
# Usage: scripts/run.sh [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/install_packages.sh cmake ninja-build g++ pkg-config libvterm-dev libgtest-dev libgmock-dev

cmake --preset default >/dev/null
cmake --build --preset default
install_dir="$root/build/default/install"
cmake --install build/default --prefix "$install_dir" >/dev/null

if [ "$#" -ge 1 ]; then
  folder="$1"
  if [ ! -d "$folder" ]; then
    echo "No such folder: $folder" >&2
    exit 1
  fi
else
  folder="$root/build/default/demo"
  # A demo played before keeps its state (patched art, RUNIT.BAT, backups) between runs.
  [ -d "$folder" ] || scripts/make_demo_folder.sh "$folder" >/dev/null
fi

cd "$folder"
exec "$install_dir/bin/keldomar"

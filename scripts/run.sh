#!/usr/bin/env bash
# Builds the launcher and runs it: in FOLDER when given, else in the demo game folder made
# in the build tree. Installs missing Debian packages first.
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

scripts/install_packages.sh cmake ninja-build g++ pkg-config libvterm-dev libgtest-dev libgmock-dev

cmake --preset default >/dev/null
cmake --build --preset default
install_dir="$root/build/default/install"
cmake --install build/default --prefix "$install_dir" >/dev/null

if [ -z "$folder" ]; then
  folder="$root/build/default/demo"
  # A demo played before keeps its state (patched art, RUNIT.BAT, backups) between runs.
  [ -d "$folder" ] || scripts/make_demo_folder.sh "$folder" >/dev/null
fi

cd "$folder"
exec "$install_dir/bin/keldomar"

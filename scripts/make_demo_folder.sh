#!/usr/bin/env bash
# Makes a demo game folder to try the launcher in: stand-in art, patch, CON and map files
# and a stand-in duke3d that shows its arguments, all the project's own small text files.
# Usage: scripts/make_demo_folder.sh FOLDER   (made afresh; an existing demo is replaced)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dest="${1:?usage: $0 FOLDER}"
marker=".keldomar-demo"

# Only ever replace a folder this script made: never wipe someone's real game folder.
if [ -e "$dest" ]; then
  if [ ! -f "$dest/$marker" ]; then
    echo "$dest exists and is not a demo folder made by this script; leaving it alone" >&2
    exit 1
  fi
  rm -rf -- "$dest"
fi
mkdir -p -- "$dest"
cp -- "$root"/tests/fixtures/game/* "$dest"/
cp -- "$root/tests/fixtures/bin/duke3d" "$dest/duke3d"
chmod +x "$dest/duke3d"
echo "keldomar demo game folder" >"$dest/$marker"
echo "Demo game folder: $dest"

#!/usr/bin/env bash
# Makes the release packages from clean builds, all into one folder: the Debian package and
# the Linux tarball (CPack, preset `package`) and the Windows zip (CPack, preset
# `package-windows`, cross-built with MinGW-w64). Installs missing Debian packages first.
# Usage: scripts/package.sh [FOLDER]   (build/dist by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/dist}"
mkdir -p -- "$out"
out="$(cd "$out" && pwd)"
cd "$root"

# file and dpkg-dev: CPack's dependency scan of the Debian package (dpkg-shlibdeps).
scripts/install_packages.sh cmake ninja-build g++ file dpkg-dev g++-mingw-w64-x86-64

# Made afresh each time, so that nothing left from an earlier build reaches a package.
rm -rf build/package build/package-windows
for preset in package package-windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
(cd build/package && cpack -G "DEB;TGZ" >/dev/null)
(cd build/package-windows && cpack -G ZIP >/dev/null)

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)"
made=(build/package/keldomar_"${version}"_*.deb build/package/keldomar-"${version}"-Linux.tar.gz
  build/package-windows/keldomar-"${version}"-Windows.zip)
cp -- "${made[@]}" "$out"/
for file in "${made[@]}"; do
  echo "$out/$(basename "$file")"
done

#!/usr/bin/env bash
# The Windows program's tests: cross-builds keldomar.exe with MinGW-w64 (preset windows),
# runs the unit, action and Windows tests under Wine, then the end-to-end runs of
# keldomar.exe under Wine in a pseudo-terminal (Wine's cmd.exe doing the commands). One
# Wine prefix is made for the whole run, since Wine's first start takes about 10 s, and it
# is removed at the end. Its server and system programs run from before the first test to
# the end, so that no test starts them, races another start, or meets a server on its way
# out.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh cmake ninja-build g++ pkg-config libvterm-dev libgtest-dev \
  libgmock-dev googletest g++-mingw-w64-x86-64 wine wine64

work=$(mktemp -d "${TMPDIR:-/tmp}/keldomar-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all
cleanup() {
  wineserver -k >/dev/null 2>&1 || true  # this prefix's server only
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
echo "Making a Wine prefix for this run ..." >&2
# Wine without address space randomisation, as the tests start it (see
# cmake/mingw-w64-x86_64.cmake).
setarch x86_64 -R wineboot -i >/dev/null 2>&1
wineserver -w  # the prefix is complete once its first server has ended
# Without standard streams of ours: they would hold the pipes of this script's callers open.
wineserver -p </dev/null >/dev/null 2>&1
setarch x86_64 -R wineboot </dev/null >/dev/null 2>&1

# Wine's own server (8.0) now and then dies of a segmentation fault, about once in 20 to 40
# runs of the suite, taking every test running at that moment with it; the next start brings
# up a new one. A test that fails is therefore run once more, and it counts as failed only
# when it fails both times: what each test asserts is unchanged.
wine_retry=(--repeat until-pass:2)

cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows "${wine_retry[@]}"

# The end-to-end runs are built in the native build, whose objects are there already.
cmake --preset default -DKELDOMAR_WINDOWS_BUILD="$(pwd)/build/windows" >/dev/null
cmake --build --preset default --target wine_tests
ctest --test-dir build/default -L '^wine$' --output-on-failure -j 4 --timeout 300 \
  "${wine_retry[@]}"

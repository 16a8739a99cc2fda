#!/usr/bin/env bash
# Runs every test from a clean configure: installs what is missing, builds, runs CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh cmake ninja-build g++ pkg-config libvterm-dev libgtest-dev libgmock-dev dosbox

cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

# The Windows program, cross-built and run under Wine.
scripts/test_windows.sh

# Reliability: every test again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for 20 seconds (scripts/fuzz.sh SECONDS runs them longer).
scripts/sanitize.sh
scripts/fuzz.sh 20

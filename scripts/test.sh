#!/usr/bin/env bash
# Runs every test from a clean configure: installs what is missing, builds, runs CTest, then
# the release packages' tests, the Windows program under Wine, every test again under the
# sanitizers, and the fuzzers.
# Ends with one line adding up what every CTest run counted.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh cmake ninja-build g++ pkg-config libvterm-dev libgtest-dev libgmock-dev dosbox \
  screen locales lintian

log="$(mktemp)"
trap 'rm -f "$log"' EXIT

cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default | tee -a "$log"

# The release packages, made from clean builds, then what a player gets from them (file
# lists, the unpacked programs in a pseudo-terminal, lintian).
scripts/package.sh >/dev/null
ctest --preset package | tee -a "$log"

# The Windows program, cross-built and run under Wine.
scripts/test_windows.sh | tee -a "$log"

# Reliability: every test again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz target for 20 seconds (scripts/fuzz.sh SECONDS runs them longer).
scripts/sanitize.sh | tee -a "$log"
scripts/fuzz.sh 20

awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     END { printf "all test runs: %d passed, %d failed\n", total - failed, failed }' "$log"

#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each (20 by default) and prints, per target, the
# inputs tried and whether anything was found. New inputs go to a scratch folder; the seed
# corpus in tests/fuzz/corpus is only read. Exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"

scripts/install_packages.sh cmake ninja-build clang libclang-rt-14-dev

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# One target per core at a time: each still runs its full SECONDS.
fuzz_one() {
  local exe="$1" name
  name="$(basename "$exe")"
  mkdir -p "$scratch/$name"
  if "$exe" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$scratch/$name-" \
      "$scratch/$name" "tests/fuzz/corpus/$name" >"$scratch/$name.log" 2>&1; then
    echo 0 >"$scratch/$name.status"
  else
    echo 1 >"$scratch/$name.status"
  fi
}
jobs_at_once="$(nproc)"
running=0
for exe in build/fuzz/tests/fuzz/*_fuzz; do
  fuzz_one "$exe" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs_at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-24s %12s  %s\n' target inputs result
for exe in build/fuzz/tests/fuzz/*_fuzz; do
  name="$(basename "$exe")"
  log="$scratch/$name.log"
  if [ "$(cat "$scratch/$name.status")" = 0 ]; then
    result="no finding"
  else
    result="FINDING (see below)"
    status=1
  fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  printf '%-24s %12s  %s\n' "$name" "$runs" "$result"
  if [ "$result" != "no finding" ]; then tail -n 40 "$log"; fi
done
exit $status

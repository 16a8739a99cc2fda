#!/usr/bin/env bash
# Runs the fault suite, the bad-input unit suites and the fuzzers (SECONDS each, 10 by
# default), then prints one table of what was tried: cases tried and passed, inputs fuzzed
# per target, and anything lost, hung or left with the terminal not restored. Every number
# is read from the runs themselves: the gtest XML reports, the counters the fault tests
# print ("[ FAULT    ]" and "[ SOAK     ]" lines) and libFuzzer's final statistics.
# Exits non-zero when anything failed, was lost, hung or was not restored.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
# A test binary still running after this long counts as hung.
suite_limit=600

scripts/install_packages.sh cmake ninja-build g++ pkg-config libvterm-dev libgtest-dev libgmock-dev \
  dosbox clang libclang-rt-14-dev

cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Attribute N of the <testsuites> element of a gtest XML report (0 when the report is missing).
xml_count() {
  local file="$1" name="$2"
  [ -f "$file" ] || { echo 0; return; }
  grep -m1 -o "<testsuites [^>]*" "$file" | grep -o " $name=\"[0-9]*\"" | grep -o '[0-9]*' || echo 0
}

# Runs one gtest binary; leaves its XML report and output in the scratch folder.
run_suite() {
  local name="$1" binary="$2" filter="$3" status=0
  timeout --kill-after=10 "$suite_limit" "$binary" --gtest_filter="$filter" \
    --gtest_output="xml:$scratch/$name.xml" >"$scratch/$name.out" 2>&1 || status=$?
  echo "$status" >"$scratch/$name.status"
}

run_suite faults build/default/tests/fault_tests '*'
run_suite bad_input build/default/tests/unit_tests \
  'KeyDecoderTest.*:MapNameCheckTest.*:PromptAnswerTest.*'
run_suite bad_lines build/default/tests/doscmd_tests \
  'ParseCommandLineTest.*:SplitSwitchesTest.*:UsesRedirectionTest.*'
fuzz_status=0
scripts/fuzz.sh "$seconds" >"$scratch/fuzz.out" 2>&1 || fuzz_status=$?

rows=()
bad=0
row() {  # suite tried passed inputs lost hung unrestored
  rows+=("$(printf '%-34s %7s %7s %12s %5s %5s %11s' "$@")")
}

# gtest suites: a binary that had to be killed counts as one hang.
for name in faults bad_input bad_lines; do
  tests=$(xml_count "$scratch/$name.xml" tests)
  failures=$(xml_count "$scratch/$name.xml" failures)
  errors=$(xml_count "$scratch/$name.xml" errors)
  skipped=$(xml_count "$scratch/$name.xml" skipped)
  status=$(cat "$scratch/$name.status")
  hung=0
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then hung=1; fi
  passed=$((tests - failures - errors - skipped))
  if [ "$status" -ne 0 ] || [ "$passed" -ne "$tests" ] || [ "$tests" -eq 0 ]; then bad=1; fi
  row "gtest $name (tests)" "$tests" "$passed" - - "$hung" -
  [ "$hung" -eq 0 ] || bad=1
done

# The fault endings, one counters line each.
read -r endings clean lost hung unrestored children temporaries < <(
  awk '/^\[ FAULT    \]/ {
         n++; ok = 1
         for (i = 3; i <= NF; i++) {
           split($i, kv, "="); v[kv[1]] += kv[2]
           if (kv[2] != 0) ok = 0
         }
         good += ok
       }
       END { printf "%d %d %d %d %d %d %d\n", n, good, v["lost"], v["hung"], v["unrestored"],
                    v["children"], v["temporaries"] }' "$scratch/faults.out")
skipped_cases=$(grep -c '^\[ SKIPPED  \]' "$scratch/faults.out" || true)
row "fault endings" "$endings" "$clean" - "$lost" "$hung" "$unrestored"
if [ "$endings" -eq 0 ] || [ "$clean" -ne "$endings" ]; then bad=1; fi

# The soak: keys and lines typed, and what it found.
soak=$(grep -m1 '^\[ SOAK     \]' "$scratch/faults.out" || true)
soak_value() { echo "$soak" | grep -o " $1=[0-9]*" | grep -o '[0-9]*$' || echo 0; }
soak_steps=$(soak_value steps)
soak_bad=$(( $(soak_value unexpected_commands) + $(soak_value frames_broken) ))
row "soak (steps; keys typed)" "$soak_steps" "$((soak_steps - soak_bad))" "$(soak_value keys)" \
  0 0 0
if [ -z "$soak" ] || [ "$soak_bad" -ne 0 ]; then bad=1; fi

# The fuzzers: one row per target from fuzz.sh's table.
fuzz_inputs=0
while read -r target inputs result; do
  found=0
  [ "$result" = "no finding" ] || found=1
  log_hung=0
  if grep -q "libFuzzer: timeout" "$scratch/fuzz.out" && [ "$found" -eq 1 ]; then log_hung=1; fi
  row "fuzz $target" 1 $((1 - found)) "$inputs" - "$log_hung" -
  fuzz_inputs=$((fuzz_inputs + inputs))
  [ "$found" -eq 0 ] || bad=1
done < <(awk '$1 ~ /_fuzz$/ { r = $3; for (i = 4; i <= NF; i++) r = r " " $i;
                                         print $1, $2, r }' <(grep '_fuzz ' "$scratch/fuzz.out"))
[ "$fuzz_status" -eq 0 ] || bad=1

echo
printf '%-34s %7s %7s %12s %5s %5s %11s\n' suite tried passed inputs lost hung unrestored
printf '%s\n' "${rows[@]}"
printf '%-34s %7s %7s %12s %5s %5s %11s\n' "total fuzz inputs" - - "$fuzz_inputs" - - -
echo
echo "processes left running after an ending: $children; temporary files left: $temporaries;" \
  "fault cases skipped (reason in the test output): $skipped_cases"
if [ "$bad" -ne 0 ] || [ "$lost" -ne 0 ] || [ "$hung" -ne 0 ] || [ "$unrestored" -ne 0 ]; then
  echo "FIGURES NOT CLEAN: see the reports above"
  for name in faults bad_input bad_lines; do
    grep -E '^\[  FAILED  \]|Failure' "$scratch/$name.out" | head -20 || true
  done
  exit 1
fi

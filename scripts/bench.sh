#!/usr/bin/env bash
# The performance benchmarks in one run: keldomar against dialog and whiptail in an 80 x 25
# pseudo-terminal (start-up, highlight moves, idle, memory), doscmd's copy against
# sh -c 'cp A B', and doscmd's DIR against ls | grep at three folder sizes. Everything is
# measured side by side in this run and printed as one table of medians and ratios.
#
# usage: scripts/bench.sh
# BENCH_RUNS (full menu sessions per program, default 3) and BENCH_STARTS (start-ups per
# program in all, default 25) trade time for steadier figures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh cmake ninja-build g++ pkg-config libvterm-dev libgtest-dev \
  libgmock-dev dialog whiptail hyperfine

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDOMAR_BENCH=ON >/dev/null
cmake --build "$build" --target keldomar doscmd menu_bench frame_floor >/dev/null
doscmd=$(pwd)/$build/src/doscmd

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
figures=$work/figures.tsv

echo "menus: keldomar, dialog, whiptail ..." >&2
"$build/bench/menu_bench" "$build/src/keldomar" "${BENCH_RUNS:-3}" "${BENCH_STARTS:-25}" \
  "$build/bench/frame_floor" >"$figures"

echo "copy: doscmd /C copy against sh -c cp ..." >&2
copy=$(bench/doscmd_copy.sh "$doscmd" 1024 100)
awk '/doscmd \/C copy/ { print "copy_ms\tkeldomar\t" $6 } /sh -c .cp/ { print "copy_ms\tref\t" $6 }' \
  <<<"$copy" >>"$figures"
[ "$(grep -c '^copy_ms' "$figures")" -eq 2 ] || { echo "no copy figures in: $copy" >&2; exit 1; }

# The two medians of a hyperfine JSON export, in milliseconds, one a line.
medians_ms() {
  sed -n 's/.*"median": *\([0-9.e+-]*\).*/\1/p' "$1" | awk '{ printf "%.4f\n", $1 * 1000 }'
}

# A folder of `n` files of which one in ten is a map, half of those named in capitals.
make_folder() {
  local dir=$1 n=$2
  mkdir -p "$dir"
  (cd "$dir" && seq 1 "$n" | awk '{
      if ($1 % 20 == 0) printf "E%07d.MAP\n", $1
      else if ($1 % 10 == 0) printf "e%07d.map\n", $1
      else printf "F%07d.DAT\n", $1 }' | xargs touch)
}

for n in 100 10000 100000; do
  echo "listing: DIR *.MAP /W against ls | grep, $n files ..." >&2
  dir=$work/list$n
  make_folder "$dir" "$n"
  runs=$((n >= 100000 ? 15 : n >= 10000 ? 40 : 100))
  (cd "$dir" && hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/list$n.json" \
    -n doscmd "$doscmd /C 'DIR *.MAP /W'" \
    -n ls "sh -c \"ls | grep -i '\\.map\$'\"" >/dev/null)
  medians_ms "$work/list$n.json" | awk -v n="$n" '
    NR == 1 { print "list" n "_ms\tkeldomar\t" $1 }
    NR == 2 { print "list" n "_ms\tref\t" $1 }' >>"$figures"
done

bench/bench_table.awk "$figures"

#!/bin/sh
# How long `doscmd /C copy A B` takes against `sh -c 'cp A B'`, both as the launcher would
# start them: one process per command line. Prints both medians and their ratio.
#
# usage: bench/doscmd_copy.sh [path/to/doscmd] [size in KiB, default 1024] [runs, default 50]
# Uses hyperfine when it is installed, else a loop of its own.
set -eu

doscmd=${1:-build/default/src/doscmd}
size_kib=${2:-1024}
runs=${3:-50}
[ -x "$doscmd" ] || { echo "no doscmd at $doscmd (build first, or name it)" >&2; exit 2; }
doscmd=$(cd "$(dirname "$doscmd")" && pwd)/$(basename "$doscmd")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"
head -c $((size_kib * 1024)) /dev/urandom >TILES000.NEW

if command -v hyperfine >/dev/null 2>&1; then
  hyperfine -N --warmup 5 --runs "$runs" --export-json result.json \
    -n doscmd "$doscmd /C copy tiles000.new tiles000.art" \
    -n cp "sh -c 'cp TILES000.NEW tiles000.art'" >/dev/null
  # The two medians, in seconds, from hyperfine's own summary.
  medians=$(sed -n 's/.*"median": *\([0-9.e+-]*\).*/\1/p' result.json)
  doscmd_median=$(echo "$medians" | sed -n 1p)
  cp_median=$(echo "$medians" | sed -n 2p)
else
  # Median of `runs` timings of one command, in seconds.
  median() {
    i=0
    while [ "$i" -lt "$runs" ]; do
      start=$(date +%s%N)
      sh -c "$1" >/dev/null
      end=$(date +%s%N)
      echo $((end - start))
      i=$((i + 1))
    done | sort -n | awk '{ t[NR] = $1 } END { printf "%.6f\n", t[int((NR + 1) / 2)] / 1e9 }'
  }
  doscmd_median=$(median "$doscmd /C copy tiles000.new tiles000.art")
  cp_median=$(median "sh -c 'cp TILES000.NEW tiles000.art'")
fi

awk -v d="$doscmd_median" -v c="$cp_median" -v k="$size_kib" 'BEGIN {
  printf "copy of %d KiB, median of each:\n", k
  printf "  doscmd /C copy A B   %8.3f ms\n", d * 1000
  printf "  sh -c %ccp A B%c       %8.3f ms\n", 39, 39, c * 1000
  printf "  ratio doscmd / cp    %8.2f\n", d / c
}'

#!/usr/bin/env bash
# The performance benchmarks in one run, each figure beside the best peer and a floor (a
# static program doing only the work measured), printed as one table with the spread of the
# rounds:
#   menus:   keldomar against dialog and whiptail in an 80 x 25 pseudo-terminal (start-up,
#            highlight moves, system calls, idle, memory); floors: the first frame written
#            in one call by a static C++ and a static C program
#   copy:    doscmd /C copy A B against cp A B and the same durable copy in a static program,
#            at 1 MiB, 64 MiB and 1 GiB, on tmpfs, on the disk and on btrfs (a loop image)
#   listing: DIR *.MAP /W against ls -f | grep and the same listing in a static C loop, at
#            100 to 1M files, and 10k maps with long names
#
# usage: scripts/bench.sh
# BENCH_PARTS (default "menus copy dir") picks parts. BENCH_RUNS (full menu sessions per
# program, default 5), BENCH_STARTS (start-ups per program, default 25) and BENCH_COUNTED
# (sessions under the system call counter, default 3) trade time for steadier figures.
# BENCH_BEFORE names an earlier revision: its doscmd is built and measured beside today's,
# and the copy rows on tmpfs and the disk are held against it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
parts=" ${BENCH_PARTS:-menus copy dir} "

scripts/install_packages.sh cmake ninja-build g++ pkg-config libvterm-dev libgtest-dev \
  libgmock-dev dialog whiptail btrfs-progs

build=$root/build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDOMAR_BENCH=ON >/dev/null
cmake --build "$build" --target keldomar doscmd menu_bench run_rounds syscall_count \
  frame_floor frame_floor_c copy_floor dir_floor >/dev/null
tools=$build/bench
doscmd=$build/src/doscmd

# The earlier revision's doscmd, from a clean export of that revision: the copy command
# line that measures it.
before=()
if [ -n "${BENCH_BEFORE:-}" ]; then
  echo "building doscmd of $BENCH_BEFORE ..." >&2
  rm -rf "$build/before-src"
  mkdir -p "$build/before-src"
  git archive "$BENCH_BEFORE" | tar -x -C "$build/before-src"
  cmake -S "$build/before-src" -B "$build/before" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELDOMAR_TESTS=OFF >/dev/null
  cmake --build "$build/before" --target doscmd >/dev/null
  before=(-- before "$build/before/src/doscmd" /C copy SOURCE.BIN TARGET.BIN)
fi

# The disk's work goes beside the build, which is on a disk even where /tmp is a tmpfs.
work=$(mktemp -d "$build/run.XXXXXX")
shm=""
btrfs_mount=""
cleanup() {
  if [ -n "$btrfs_mount" ]; then umount "$btrfs_mount" 2>/dev/null || true; fi
  [ -z "$shm" ] || rm -rf "$shm"
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
figures=$build/figures.tsv
printf 'load\t%s\n' "$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores, at the start" >"$figures"

note() {
  echo "$*" >&2
  printf 'note\t%s\n' "$*" >>"$figures"
}

# run_rounds with the rounds and runs that suit the work's size.
rounds() {  # FIGURE ROUNDS RUNS WARMUP [--remove PATH] -- NAME CMD... ...
  "$tools/run_rounds" "$@" >>"$figures"
}

if [[ $parts == *" menus "* ]]; then
  counted=${BENCH_COUNTED:-3}
  # System calls are counted under ptrace, which some containers forbid.
  if ! "$tools/syscall_count" "$work/calls.bin" true 2>"$work/calls.err"; then
    note "system calls not counted: $(head -1 "$work/calls.err") (ptrace refused here)"
    counted=0
  fi
  echo "menus: keldomar, dialog, whiptail and the floors ..." >&2
  "$tools/menu_bench" "$tools" "$build/src/keldomar" "${BENCH_RUNS:-5}" "${BENCH_STARTS:-25}" \
    "$counted" >>"$figures"
fi

# Copies of 1 MiB, 64 MiB and 1 GiB in the folder $2, figures named copy_$1_SIZE.
copy_sizes() {
  local place=$1 dir=$2 size mib rounds_runs
  if [ -z "$dir" ] || [ ! -d "$dir" ]; then
    echo "no folder for the copies on $place" >&2
    exit 1
  fi
  for size in 1M 64M 1G; do
    case $size in
      1M) mib=1 rounds_runs="5 10 2" ;;
      64M) mib=64 rounds_runs="5 3 1" ;;
      1G) mib=1024 rounds_runs="3 1 0" ;;
    esac
    echo "copy: $size on $place ..." >&2
    head -c $((mib * 1024 * 1024)) /dev/urandom >"$dir/SOURCE.BIN"
    # shellcheck disable=SC2086
    (cd "$dir" && rounds "copy_${place}_$size" $rounds_runs --remove TARGET.BIN \
      -- doscmd "$doscmd" /C copy SOURCE.BIN TARGET.BIN \
      "${before[@]}" \
      -- cp cp SOURCE.BIN TARGET.BIN \
      -- floor_rw "$tools/copy_floor" rw SOURCE.BIN TARGET.BIN \
      -- floor_best "$tools/copy_floor" best SOURCE.BIN TARGET.BIN)
    rm -f "$dir/SOURCE.BIN" "$dir/TARGET.BIN"
  done
}

# A btrfs image on the disk, mounted on a loop device at $btrfs_mount; when this machine
# cannot, the reason is in $btrfs_reason.
mount_btrfs() {
  local image=$work/btrfs.img mnt=$work/btrfs
  mkdir -p "$mnt"
  if ! command -v mkfs.btrfs >/dev/null; then
    btrfs_reason="mkfs.btrfs is not installed"
    return 1
  fi
  truncate -s 4G "$image"
  if ! mkfs.btrfs -q "$image" >/dev/null 2>"$work/btrfs.err" ||
    ! mount -o loop "$image" "$mnt" 2>"$work/btrfs.err"; then
    btrfs_reason=$(head -1 "$work/btrfs.err")
    return 1
  fi
  btrfs_mount=$mnt
}

if [[ $parts == *" copy "* ]]; then
  if [ -d /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" = tmpfs ]; then
    shm=$(mktemp -d /dev/shm/bench.XXXXXX)
    copy_sizes tmpfs "$shm"
  else
    note "copy on tmpfs skipped: /dev/shm is not a tmpfs here"
  fi
  mkdir -p "$work/disk"
  note "copy on the disk: $(df --output=fstype,source "$work/disk" | tail -1)"
  copy_sizes disk "$work/disk"
  btrfs_reason=""
  if mount_btrfs; then
    copy_sizes btrfs "$btrfs_mount"
  else
    note "copy on btrfs skipped: ${btrfs_reason:-the loop image could not be mounted}"
  fi
fi

# A folder of `n` files of which one in ten is a map, half of those named in capitals.
make_folder() {
  local dir=$1 n=$2
  mkdir -p "$dir"
  (cd "$dir" && seq 1 "$n" | awk '{
      if ($1 % 20 == 0) printf "E%07d.MAP\n", $1
      else if ($1 % 10 == 0) printf "e%07d.map\n", $1
      else printf "F%07d.DAT\n", $1 }' | xargs touch)
}

# A folder of 10k maps whose names are `length` characters long, half in capitals.
make_long_folder() {
  local dir=$1 length=$2
  mkdir -p "$dir"
  (cd "$dir" && seq 1 10000 | awk -v width=$((length - 4)) '{
      base = sprintf("%07d", $1)
      while (length(base) < width) base = base "_long_name"
      base = substr(base, 1, width)
      if ($1 % 2 == 0) printf "M%s.MAP\n", substr(base, 2)
      else printf "m%s.map\n", substr(base, 2) }' | xargs touch)
}

# DIR in the folder $2 against its peer and floor, figure dir_$1.
list_folder() {
  local name=$1 dir=$2
  shift 2
  echo "listing: $name ..." >&2
  (cd "$dir" && rounds "dir_$name" "$@" \
    -- doscmd "$doscmd" /C 'DIR *.MAP /W' \
    -- ls sh -c "ls -f | grep -i '\\.map\$'" \
    -- loop "$tools/dir_floor")
  rm -rf "$dir"
}

if [[ $parts == *" dir "* ]]; then
  note "listings on the disk: $(df --output=fstype "$work" | tail -1)"
  for n in 100 10000 100000 1000000; do
    make_folder "$work/list$n" "$n"
    case $n in
      100) list_folder "$n" "$work/list$n" 5 20 2 ;;
      10000) list_folder "$n" "$work/list$n" 5 10 1 ;;
      100000) list_folder "$n" "$work/list$n" 5 3 1 ;;
      1000000) list_folder "$n" "$work/list$n" 3 1 1 ;;
    esac
  done
  for length in 12 100 250; do
    make_long_folder "$work/long$length" "$length"
    list_folder "long$length" "$work/long$length" 5 10 1
  done
fi

printf 'load\t%s\n' "$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores, at the end" >>"$figures"
printf 'note\t%s\n' "measured at $(git rev-parse --short HEAD), $(date -u '+%Y-%m-%d %H:%M UTC')" >>"$figures"
echo "raw figures: $figures" >&2
[ -z "${BENCH_BEFORE:-}" ] || note "before: doscmd of $(git rev-parse --short "$BENCH_BEFORE")"
awk -f bench/bench_table.awk "$figures"

#!/usr/bin/awk -f
# Turns the benchmark's round figures (tab-separated: figure, program, round, value) into
# the one table: for each figure ours, the best peer, the floor, ours against each, and the
# spread: every value is the median of the rounds' medians with their min and max beside it.
#
# usage: bench_table.awk FIGURES
# Where the figures hold an earlier revision's doscmd ("before"), copy rows are held
# against it too.
BEGIN { FS = "\t" }
$1 == "note" { notes[++note_count] = $2; next }
$1 == "load" { loads[++load_count] = $2; next }
{
  # Several values of one round are that round's runs: the round counts by their median.
  if (!(($1, $2, $3) in in_round)) round_list[$1, $2] = round_list[$1, $2] " " $3
  in_round[$1, $2, $3] = in_round[$1, $2, $3] " " $4
}

# Sorted values of a space-separated list into `out`; their number.
function sorted(list, out,    n, i, j, t) {
  n = split(list, out, " ")
  for (i = 2; i <= n; i++) {
    t = out[i] + 0
    for (j = i - 1; j >= 1 && out[j] + 0 > t; j--) out[j + 1] = out[j]
    out[j + 1] = t
  }
  return n
}
function median_of(list,    s, n) {
  n = sorted(list, s)
  if (n == 0) return ""
  return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
}
function median(fig, prog) { return median_of(values[fig, prog]) }
function rounds(fig, prog,    s) { return sorted(values[fig, prog], s) }
function num(x) {
  if (x == "") return "-"
  if (x == int(x) && (x < 0 ? -x : x) < 1e7) return sprintf("%d", x)
  if (x >= 100 || x <= -100) return sprintf("%.0f", x)
  if (x >= 10 || x <= -10) return sprintf("%.1f", x)
  return sprintf("%.3g", x)
}
# "median [min-max]" of one program's rounds, or of a constant.
function cell(fig, prog,    s, n) {
  if (prog ~ /^=/) return substr(prog, 2)
  n = sorted(values[fig, prog], s)
  if (n == 0) return "-"
  if (n == 1 || s[1] == s[n]) return num(median(fig, prog))
  return num(median(fig, prog)) " [" num(s[1]) "-" num(s[n]) "]"
}
function value(fig, prog) { return prog ~ /^=/ ? substr(prog, 2) + 0 : median(fig, prog) }
# The program of `list` (space-separated) with the lowest median; "" when none has one.
function best(fig, list,    names, n, i, m, found, lowest) {
  n = split(list, names, " ")
  found = ""
  for (i = 1; i <= n; i++) {
    if (names[i] ~ /^=/) return names[i]
    m = median(fig, names[i])
    if (m != "" && (found == "" || m + 0 < lowest)) { found = names[i]; lowest = m + 0 }
  }
  return found
}
function ratio(a, b) { return (a != "" && b != "" && b + 0 > 0) ? sprintf("%.2f", a / b) : "-" }
function yes(ok) { return ok ? "yes" : "NO" }

# One row. ffig/floors: where the floor comes from (figure and candidate programs, or "=N").
# kind of target: "" none, "le N" ours <= N, "floor N" ours <= N x floor, "peer N" ours <=
# N x the best peer, "both N" ours <= N x floor and <= the best peer, "base N" ours <= N x
# the earlier revision's median.
function row(label, fig, ours, peers, ffig, floors, target, kind, limit,
             o, p, pn, f, fn, b, ok, met) {
  o = median(fig, ours)
  pn = best(fig, peers)
  p = pn == "" ? "" : value(fig, pn)
  fn = floors == "" ? "" : best(ffig, floors)
  f = fn == "" ? "" : value(ffig, fn)
  if (kind == "le") {
    ok = o <= limit
  } else if (kind == "floor") {
    ok = f != "" && o <= limit * f
  } else if (kind == "peer") {
    ok = p != "" && o <= limit * p
  } else if (kind == "both") {
    ok = f != "" && p != "" && o <= limit * f && o <= p
  } else if (kind == "base") {
    b = median(fig, "before")
    target = b == "" ? "(no earlier revision)" : target " " num(b)
    ok = b != "" && o <= limit * b
    if (b == "") kind = ""
  }
  met = (o == "" || kind == "") ? "-" : yes(ok)
  printf "%-40s %3s %-22s %-22s %-9s %-22s %-10s %6s %6s %4s  %-24s %s\n", label,
         rounds(fig, ours), cell(fig, ours), cell(fig, pn), pn == "" ? "-" : pn,
         cell(ffig, fn), fn == "" ? "-" : (fn ~ /^=/ || ffig != fig ? "least" : fn), ratio(o, p),
         ratio(o, f), (o == "" || p == "") ? "-" : yes(o <= p), target, met
}
function heading(text) { printf "%s\n", text }

function round_medians(    key, list, n, i) {
  for (key in round_list) {
    n = split(round_list[key], list, " ")
    for (i = 1; i <= n; i++) values[key] = values[key] " " median_of(in_round[key, list[i]])
  }
}

END {
  round_medians()
  printf "%-40s %3s %-22s %-22s %-9s %-22s %-10s %6s %6s %4s  %-24s %s\n", "figure", "n",
         "ours [min-max]", "best peer [min-max]", "peer", "floor [min-max]", "floor is",
         "/peer", "/floor", "<=pr", "target", "met?"
  m = "dialog whiptail"
  heading("menus: keldomar against dialog and whiptail")
  row("start-up to first frame, ms", "start_ms", "keldomar", m, "start_ms", "floor_cxx",
      "<= 1.3x static C++ floor", "floor", 1.3)
  row("start-up to first frame, ms", "start_ms", "keldomar", m, "start_ms", "floor_c",
      "(beside the C floor)", "", 0)
  row("  timed from the harness's fork, ms", "start_from_fork_ms", "keldomar", m,
      "start_from_fork_ms", "floor_c", "(info)", "", 0)
  row("start-up: system calls to first frame", "start_calls", "keldomar", m, "start_calls",
      "floor_c", "<= 40", "le", 40)
  row("start-up: write calls", "start_writes", "keldomar", m, "start_writes", "floor_c",
      "1", "le", 1)
  row("start-up: bytes", "start_bytes", "keldomar", m, "", "", "(info)", "", 0)
  row("Down move: bytes", "down_bytes", "keldomar", m, "down_least_bytes", "keldomar",
      "<= 80", "le", 80)
  row("Up move: bytes", "up_bytes", "keldomar", m, "up_least_bytes", "keldomar", "<= 80",
      "le", 80)
  row("move: system calls", "move_calls", "keldomar", m, "move_calls", "=2", "<= 4", "le", 4)
  row("Down move: write calls", "down_writes", "keldomar", m, "down_writes", "=1", "1", "le", 1)
  row("Up move: write calls", "up_writes", "keldomar", m, "up_writes", "=1", "1", "le", 1)
  row("Down move: key to settled, ms", "down_ms", "keldomar", m, "", "", "(info)", "", 0)
  row("Up move: key to settled, ms", "up_ms", "keldomar", m, "", "", "(info)", "", 0)
  row("idle 3 s: CPU ticks", "idle_ticks", "keldomar", m, "idle_ticks", "=0", "0", "le", 0)
  row("idle 3 s: wake-ups", "idle_wakeups", "keldomar", m, "idle_wakeups", "=0", "0", "le", 0)
  row("idle 3 s: bytes written", "idle_bytes", "keldomar", m, "idle_bytes", "=0", "0", "le", 0)
  row("peak resident set (RSS), KiB", "peak_rss_kib", "keldomar", m, "peak_rss_kib",
      "floor_c", "< best peer", "peer", 1)
  row("proportional set (PSS), KiB", "pss_kib", "keldomar", m, "pss_kib", "floor_c",
      "< best peer", "peer", 1)

  heading("copy: doscmd /C copy A B against cp A B, ms")
  split("tmpfs disk btrfs", places, " ")
  split("1M 64M 1G", sizes, " ")
  for (i = 1; i <= 3; i++) {
    for (j = 1; j <= 3; j++) {
      fig = "copy_" places[i] "_" sizes[j]
      if (places[i] == "btrfs") {
        row("copy " sizes[j] " on " places[i], fig, "doscmd", "cp", fig, "floor_rw floor_best",
            "<= 1.5x cp", "peer", 1.5)
      } else {
        row("copy " sizes[j] " on " places[i], fig, "doscmd", "cp", fig, "floor_rw floor_best",
            "<= 1.1x before:", "base", 1.1)
      }
    }
  }

  heading("listing: DIR *.MAP /W against ls -f | grep -i '\\.map$', ms")
  row("DIR, 100 files", "dir_100", "doscmd", "ls", "dir_100", "loop", "(info)", "", 0)
  row("DIR, 10k files", "dir_10000", "doscmd", "ls", "dir_10000", "loop", "(info)", "", 0)
  row("DIR, 100k files", "dir_100000", "doscmd", "ls", "dir_100000", "loop", "(info)", "", 0)
  row("DIR, 1M files", "dir_1000000", "doscmd", "ls", "dir_1000000", "loop",
      "<= 1.2x loop, <= ls", "both", 1.2)
  row("DIR, 10k maps, 12-char names", "dir_long12", "doscmd", "ls", "dir_long12", "loop",
      "<= 2x loop", "floor", 2)
  row("DIR, 10k maps, 100-char names", "dir_long100", "doscmd", "ls", "dir_long100", "loop",
      "<= 2x loop", "floor", 2)
  row("DIR, 10k maps, 250-char names", "dir_long250", "doscmd", "ls", "dir_long250", "loop",
      "<= 2x loop", "floor", 2)

  print ""
  print "Each value is the median of the rounds' medians, [min-max] of those medians beside it;"
  print "n is the number of rounds. A menu round is one session for moves (the median of 50 each"
  print "way) and memory, five start-ups for start-up figures; a copy or listing round is the"
  print "median of several runs. Programs take turns session by session and run by run. The best"
  print "peer is the one of dialog and whiptail with the lower median. Start-up is timed from the"
  print "program's exec. Floors: a static C++ and a static C program (no C++ runtime) writing"
  print "keldomar's first frame in one call; for a move the least bytes (two cursor moves, two"
  print "colours, the two rows' text) and the least calls (one read, one write); for memory the"
  print "static C floor; for copy the faster of two static programs doing the same durable copy"
  print "(temporary, data, fsync, rename) by read/write or by clone/copy_file_range; for DIR a"
  print "static C loop (one pass, a stat per match, sort by folded name, columns). System calls"
  print "are counted under ptrace in separate sessions (10 moves each way), to the frame's last"
  print "byte for start-up; write calls are the kernel's count (/proc/PID/io syscw). cp is"
  print "started directly, one process, and does not fsync; the ls peer needs a shell for its"
  print "pipe. /peer and /floor are ours divided by each; <=pr: ours is at most the best peer."
  for (i = 1; i <= note_count; i++) print "note: " notes[i]
  for (i = 1; i <= load_count; i++) print "load average (1, 5, 15 min): " loads[i]
}

#!/usr/bin/awk -f
# Turns the benchmark's figures (tab-separated: figure, program, value) into the one table:
# each figure for keldomar, the peers (dialog and whiptail, or the reference command for
# doscmd's figures), their ratio, the target and whether it is met.
BEGIN { FS = "\t" }
{ v[$1, $2] = $3 }

function fmt(x) {
  if (x == "") return "-"
  if (x == int(x)) return sprintf("%d", x)
  return sprintf("%.3f", x)
}
function ratio(a, b) { return (b > 0) ? sprintf("%.2f", a / b) : "-" }
function yes(ok) { return ok ? "yes" : "NO" }
function row(label, k, d, w, r, target, met) {
  printf "%-38s %10s %10s %10s %7s  %-26s %s\n", label, fmt(k), fmt(d), fmt(w), r, target, met
}
function menu_row(label, f, r, target, met) {
  row(label, v[f, "keldomar"], v[f, "dialog"], v[f, "whiptail"], r, target, met)
}
function move_rows(way, Way,    k, d, least) {
  k = v[way "_bytes", "keldomar"]; d = v[way "_bytes", "dialog"]
  least = v[way "_least_bytes", "keldomar"]
  menu_row(Way " move: bytes", way "_bytes", ratio(k, d),
           "<= dialog, <= 2x least " fmt(least), yes(k <= d && k <= 2 * least))
  row(Way " move: bytes / least", k / least, d / least, v[way "_bytes", "whiptail"] / least,
      "-", "<= 2", yes(k <= 2 * least))
  menu_row(Way " move: write calls", way "_writes", "-", "1", yes(v[way "_writes", "keldomar"] == 1))
  menu_row(Way " move: terminal reads", way "_reads", "-", "(info)", "-")
  menu_row(Way " move: key to settled, ms", way "_ms",
           ratio(v[way "_ms", "keldomar"], v[way "_ms", "dialog"]), "(info)", "-")
}
function list_rows(n,    k, r) {
  k = v["list" n "_ms", "keldomar"]; r = v["list" n "_ms", "ref"]
  row("DIR *.MAP /W, " n " files, ms", k, r, "", ratio(k, r), "<= 1.5x ls|grep", yes(k <= 1.5 * r))
  row("  time per file, us", k * 1000 / n, r * 1000 / n, "", ratio(k, r), "(info)", "-")
}

END {
  printf "%-38s %10s %10s %10s %7s  %-26s %s\n", "figure", "keldomar", "dialog|ref", "whiptail",
         "ratio", "target", "met?"
  k = v["start_ms", "keldomar"]; d = v["start_ms", "dialog"]
  menu_row("start-up to first frame, ms", "start_ms", ratio(k, d), "<= 0.5x dialog", yes(k <= 0.5 * d))
  menu_row("  timed from the harness's fork, ms", "start_from_fork_ms",
           ratio(v["start_from_fork_ms", "keldomar"], v["start_from_fork_ms", "dialog"]), "(info)", "-")
  f = v["start_ms", "floor"]
  row("  floor: that frame in one static write", f, "", "", ratio(f, d), "(least possible)", "-")
  row("  start-up above the floor, ms", k - f, d - f, v["start_ms", "whiptail"] - f,
      ratio(k - f, d - f), "(info)", "-")
  menu_row("start-up: write calls", "start_writes", "-", "1", yes(v["start_writes", "keldomar"] == 1))
  menu_row("start-up: bytes", "start_bytes", ratio(v["start_bytes", "keldomar"], v["start_bytes", "dialog"]),
           "(info)", "-")
  menu_row("start-up: terminal reads", "start_reads", "-", "(info)", "-")
  move_rows("down", "Down")
  move_rows("up", "Up")
  menu_row("idle 3 s: CPU ticks", "idle_ticks", "-", "0", yes(v["idle_ticks", "keldomar"] == 0))
  menu_row("idle 3 s: wake-ups (voluntary cs)", "idle_wakeups", "-", "0",
           yes(v["idle_wakeups", "keldomar"] == 0))
  menu_row("idle 3 s: bytes written", "idle_bytes", "-", "0", yes(v["idle_bytes", "keldomar"] == 0))
  k = v["peak_rss_kib", "keldomar"]; d = v["peak_rss_kib", "dialog"]
  menu_row("peak resident memory, KiB", "peak_rss_kib", ratio(k, d), "< dialog", yes(k < d))
  k = v["copy_ms", "keldomar"]; r = v["copy_ms", "ref"]
  row("copy 1 MiB: doscmd | sh -c cp, ms", k, r, "", ratio(k, r), "<= 1.2x sh -c cp", yes(k <= 1.2 * r))
  list_rows(100)
  list_rows(10000)
  list_rows(100000)
  k = v["list100000_ms", "keldomar"] / v["list10000_ms", "keldomar"] / 10
  r = v["list100000_ms", "ref"] / v["list10000_ms", "ref"] / 10
  row("  per file 100000 / per file 10000", k, r, "", "-", "<= 1.5 (linear)", yes(k <= 1.5))
  printf "\nMedians of each figure. Start-up is timed from the program's exec; the harness's\n"
  printf "fork before it costs every program the same and is in the row below it. The floor is\n"
  printf "a static program that writes keldomar's first frame in one call, started the same\n"
  printf "way. Write calls are the kernel's count (/proc/PID/io syscw); terminal reads are the\n"
  printf "harness's. Least bytes: two cursor moves, two colours and the two rows' visible text.\n"
  printf "In doscmd rows the dialog|ref column is the reference command: sh -c 'cp A B', and\n"
  printf "sh -c \"ls | grep -i '\\.map$'\". Ticks are 1/%d s.\n", v["ticks_per_second", "all"]
}

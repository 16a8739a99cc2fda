#pragma once
// Runs one menu program in an 80 x 25 pseudo-terminal read through libvterm and measures its
// start-up, highlight moves and idle wait, the same way for every program.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "menu_programs.h"
#include "proc_stats.h"

namespace keldomar::bench {

// One burst of output: from a start (the program's start, or a key sent) until the screen
// has settled (no output for a quiet spell).
struct Burst {
  double ms = 0;             // start to the last byte of the burst
  std::uint64_t bytes = 0;   // bytes the terminal received
  std::uint64_t writes = 0;  // the program's write calls
  std::uint64_t reads = 0;   // reads the terminal side needed
  std::uint64_t calls = 0;   // system calls the program entered (counted sessions only)
};

struct Move {
  int from = 0;
  int to = 0;
  bool down = false;
  Burst burst;
};

struct SessionFigures {
  bool ok = false;
  std::string error;              // why not, when not ok
  Burst start;                    // timed from the program's exec
  double start_from_fork_ms = 0;  // the same, timed from before the harness's fork
  std::string start_output;       // the bytes of the start-up burst
  std::vector<Move> moves;        // empty for a start-up-only session
  CpuCounts idle;                 // used during the idle wait
  std::uint64_t idle_bytes = 0;   // written during the idle wait
  std::uint64_t peak_rss_kib = 0;
  std::uint64_t pss_kib = 0;  // proportional set size at the end: shared pages split
};

struct SessionPlan {
  bool start_only = false;
  int moves_each_way = 50;
  std::chrono::milliseconds idle{3000};
  std::chrono::milliseconds start_quiet{200};  // silence that ends the start-up burst
  std::chrono::milliseconds key_quiet{60};     // silence that ends a key's burst
  // When set, the program runs under this system call counter (syscall_count) and every
  // burst carries its count; the counter slows the program, so its times mean nothing.
  std::string syscall_counter;
  std::string count_file;  // where the counter keeps the count
};

// Starts `program` in `cwd`, measures it as `plan` says, and kills it.
SessionFigures MeasureSession(const MenuProgram& program, const std::string& cwd,
                              const SessionPlan& plan);

}  // namespace keldomar::bench

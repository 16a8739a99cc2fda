#pragma once
// What the kernel counts for a running process, read from /proc: its write calls and bytes,
// CPU ticks, context switches and peak resident memory. The benchmark's figures come from
// here rather than from tracing, so measuring costs the program nothing.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace keldomar::bench {

struct IoCounts {
  std::uint64_t write_calls = 0;  // write-like system calls (syscw)
  std::uint64_t write_bytes = 0;  // bytes those calls passed (wchar)
};

struct CpuCounts {
  std::uint64_t ticks = 0;        // user + system time, in clock ticks
  std::uint64_t wakeups = 0;      // voluntary context switches, all threads
  std::uint64_t involuntary = 0;  // involuntary context switches, all threads
};

// The newest child of this process whose command name is `comm` (as /proc shows it, at most
// 15 characters); -1 when there is none.
pid_t FindChild(const std::string& comm);

// The counters of `pid`, whole process; zeros when it can no longer be read.
IoCounts ReadIo(pid_t pid);
CpuCounts ReadCpu(pid_t pid);
// Peak resident set (VmHWM) in KiB; 0 when unknown.
std::uint64_t PeakRssKib(pid_t pid);
// Proportional set size in KiB: each shared page divided among the processes that map it,
// so a shared library costs a program its share rather than its whole size. 0 when unknown.
std::uint64_t ProportionalKib(pid_t pid);

// Clock ticks per second, for turning ticks into time.
long TicksPerSecond();

}  // namespace keldomar::bench

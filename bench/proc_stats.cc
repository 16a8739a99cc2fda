#include "proc_stats.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace keldomar::bench {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number after "name:" on its own line of a /proc key-value file; 0 when absent.
std::uint64_t Field(const std::string& text, const std::string& name) {
  const std::string key = "\n" + name + ":";
  std::size_t at = ("\n" + text).find(key);
  if (at == std::string::npos) return 0;
  at += key.size() - 1;  // back in `text`, which lacks the leading newline
  std::istringstream value(text.substr(at));
  std::uint64_t n = 0;
  value >> n;
  return n;
}

std::vector<pid_t> Children() {
  const long tid = syscall(SYS_gettid);
  std::istringstream list(ReadWhole("/proc/self/task/" + std::to_string(tid) + "/children"));
  std::vector<pid_t> out;
  for (pid_t pid; list >> pid;) out.push_back(pid);
  return out;
}

}  // namespace

pid_t FindChild(const std::string& comm) {
  const std::string want = comm.substr(0, 15);
  pid_t found = -1;
  for (pid_t pid : Children()) {
    std::string name = ReadWhole("/proc/" + std::to_string(pid) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (name == want) found = pid;
  }
  return found;
}

IoCounts ReadIo(pid_t pid) {
  const std::string io = ReadWhole("/proc/" + std::to_string(pid) + "/io");
  return {Field(io, "syscw"), Field(io, "wchar")};
}

CpuCounts ReadCpu(pid_t pid) {
  CpuCounts counts;
  const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  // Fields after the command name, which is in parentheses and may hold blanks: state is
  // field 3, utime 14 and stime 15.
  const std::size_t close = stat.rfind(')');
  if (close != std::string::npos) {
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
      if (n == 14 || n == 15) counts.ticks += std::stoull(field);
    }
  }
  // Context switches are kept per thread; the process's are the sum.
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      const std::string status = ReadWhole(tasks + "/" + entry->d_name + "/status");
      counts.wakeups += Field(status, "voluntary_ctxt_switches");
      counts.involuntary += Field(status, "nonvoluntary_ctxt_switches");
    }
    closedir(dir);
  }
  return counts;
}

std::uint64_t PeakRssKib(pid_t pid) {
  return Field(ReadWhole("/proc/" + std::to_string(pid) + "/status"), "VmHWM");
}

std::uint64_t ProportionalKib(pid_t pid) {
  return Field(ReadWhole("/proc/" + std::to_string(pid) + "/smaps_rollup"), "Pss");
}

long TicksPerSecond() {
  return sysconf(_SC_CLK_TCK);
}

}  // namespace keldomar::bench

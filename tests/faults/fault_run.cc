/*
 * Judges how a program run in a terminal session ended: its exit code, the terminal's state, the
 * processes left over and the files in the game folder. A FaultRun records the folder when it is
 * made, so it has to exist before the session can change anything. The session must start with the
 * options from Marked(), because the processes are found again by that environment entry, which
 * children inherit. ExpectCleanEnding() comes last and sets the outcome against the record.
 */
#include "faults/fault_run.h"

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gtest/gtest.h"
#include "support/menu_screen.h"
#include "support/processes.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarkName = "KELDOMAR_FAULT_MARK";
// How long processes a command started may take to go after the program has ended.
constexpr Deadline kChildrenDeadline{3000};

// The environment of process `pid` as NUL-separated entries; empty when unreadable (a
// zombie has none).
std::string EnvironmentOf(const std::string& pid) {
  return ReadProcFile("/proc/" + pid + "/environ");
}

}  // namespace

// Replaces the last part of FIXTURES_DIR: /t/fixtures gives /t/faults/bin. A trailing slash would
// count as that last part and leave "fixtures" in the path.
std::string FaultBin() {
  return (fs::path(FIXTURES_DIR).parent_path() / "faults" / "bin").string();
}

// Waits in slices of at most 10 ms, so that a condition the terminal does not announce, such as a
// new file, is looked at again. With 25 ms to go the slices are about 10, 10 and 5. `done` runs
// many times and must bear it.
bool WaitFor(PtySession& session, const std::function<bool()>& done, Deadline deadline) {
  constexpr Deadline kLookAgain{10};
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (done()) return true;
    const auto left = std::chrono::duration_cast<Deadline>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (session.WaitUntil(done, std::min(left, kLookAgain))) return true;
    // One last look, since the program may have made the condition true just before it ended.
    if (session.exited()) return done();
  }
}

std::string CaseName(std::string_view detail) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      info == nullptr ? "?" : std::string(info->test_suite_name()) + "." + info->name();
  if (!detail.empty()) name += "/" + std::string(detail);
  // Spaces would split the name into several fields of the summary line: "map prompt SIGINT"
  // becomes "map_prompt_SIGINT".
  for (char& ch : name) {
    if (ch == ' ') ch = '_';
  }
  return name;
}

FaultRun::FaultRun(std::string name, const GameFolder& game)
    : name_(std::move(name)), game_(game), before_(FolderContent(game.path())) {
  // The game folder's path is unique while the test runs, and so is the mark made from it.
  mark_ = game.path();
}

PtyOptions FaultRun::Marked(PtyOptions options) const {
  options.set_env.emplace_back(std::string(kMarkName), mark_);
  return options;
}

std::vector<pid_t> FaultRun::MarkedProcesses() const {
  std::string wanted(kMarkName);
  wanted += "=" + mark_;
  wanted.push_back('\0');
  return ProcessesWhere([&wanted](pid_t pid) {
    // A NUL on both sides makes only a whole entry match: the mark /tmp/a is not found in an entry
    // for /tmp/ab. The NUL put in front lets the first entry match too.
    const std::string environment = '\0' + EnvironmentOf(std::to_string(pid));
    return environment.find('\0' + wanted) != std::string::npos;
  });
}

// Check for -1 before signalling the result: kill() with -1 reaches every process the caller may
// signal.
pid_t FaultRun::ProgramPid() const {
  for (pid_t pid : MarkedProcesses()) {
    if (CommandName(pid) == "keldomar") return pid;
  }
  return -1;
}

void FaultRun::ExpectCleanEnding(PtySession& session, bool hung_up, Deadline deadline) {
  const int code = session.WaitExit(deadline);
  const bool hung = code == -1;
  EXPECT_EQ(code, expected_exit_) << session.Dump();

  bool restored = true;
  if (!hung_up) {
    // Worked out here as well as in ExpectTerminalRestored() because the summary line needs the
    // result as a value.
    restored = session.CurrentTermios() == session.InitialTermios() && session.cursor_visible() &&
               !session.alt_screen() && session.PenIsDefault();
    ExpectTerminalRestored(session);
  }

  // What the commands started must go with the program.
  std::vector<pid_t> left = MarkedProcesses();
  const auto until = std::chrono::steady_clock::now() + kChildrenDeadline;
  while (!left.empty() && std::chrono::steady_clock::now() < until) {
    session.Pump();
    usleep(10000);  // polling /proc: there is nothing to wait on for strangers' processes
    left = MarkedProcesses();
  }
  std::string left_names;
  for (pid_t pid : left) {
    left_names += " " + std::to_string(pid) + " (" + CommandName(pid) + ")";
    // `left` keeps its entries after the kill, so the check below still fails, but the process
    // does not live on into later cases.
    kill(pid, SIGKILL);
  }
  EXPECT_TRUE(left.empty()) << "still running:" << left_names;

  const std::map<std::string, std::string> after = FolderContent(game_.path());
  int lost = 0;
  for (const auto& [name, content] : before_) {
    if (may_change_.count(name) != 0) continue;
    const auto now = after.find(name);
    if (now == after.end() || now->second != content) {
      ++lost;
      ADD_FAILURE() << name << (now == after.end() ? " is gone" : " changed");
    }
  }
  int temporaries = 0;
  for (const auto& [name, content] : after) {
    // Any new file counts as a temporary, whatever its name, unless the test has said it may
    // change.
    if (before_.count(name) != 0 || may_change_.count(name) != 0) continue;
    ++temporaries;
    ADD_FAILURE() << name << " was left in the game folder";
  }

  // Printed for failed runs too, as none of the checks above leaves the function early.
  std::printf("[ FAULT    ] %s exit=%d hung=%d unrestored=%d lost=%d children=%zu temporaries=%d\n",
              name_.c_str(), code, hung ? 1 : 0, restored ? 0 : 1, lost, left.size(), temporaries);
  std::fflush(stdout);
}

}  // namespace keldomar::tests

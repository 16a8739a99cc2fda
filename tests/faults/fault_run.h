#pragma once
// One fault case against the real keldomar: the game folder as it was before, a mark in the
// program's environment that every process it starts inherits, and the checks every ending
// must pass (the exit status expected, 0 unless the case says otherwise, terminal settings as
// found, no process left running, no file lost or changed that should not be, no temporary left).
// Each ending prints one line of counters for scripts/figures.sh:
//   [ FAULT    ] <case> exit=<n> hung=<0|1> unrestored=<0|1> lost=<n> children=<n> temporaries=<n>

#include <sys/types.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/game_folder.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace keldomar::tests {

// The folder of the fault tests' own stand-in programs.
std::string FaultBin();

class FaultRun {
 public:
  // Notes the game folder's content now: the "before" of the lost and temporary checks.
  FaultRun(std::string name, const GameFolder& game);

  // `options` with the mark added to the environment.
  PtyOptions Marked(PtyOptions options) const;
  // Files the case lets the program's commands change or create (e.g. the art a launch
  // copies).
  void MayChange(std::string name) { may_change_.insert(std::move(name)); }
  // The three art files a patched launch copies the patch over.
  void MayChangeTheArt() {
    for (const char* name : {"tiles000.art", "tiles006.art", "tiles009.art"}) MayChange(name);
  }
  // The exit status the ending must give: 0 (an ending the player chose) unless set here.
  void ExpectExitStatus(int status) { expected_exit_ = status; }

  // Processes still running that carry the mark (the program, or anything it started).
  std::vector<pid_t> MarkedProcesses() const;
  // The program's own process id, once it runs; -1 when it is not found.
  pid_t ProgramPid() const;

  // Waits for the end, then checks the exit status, the terminal (unless it was hung up:
  // then there is none left to look at), the processes and the folder, and prints the
  // counters line.
  void ExpectCleanEnding(PtySession& session, bool hung_up = false,
                         Deadline deadline = Deadline(10000));

 private:
  std::string name_;
  const GameFolder& game_;
  std::string mark_;
  std::map<std::string, std::string> before_;
  std::set<std::string> may_change_;
  int expected_exit_ = 0;
};

// Waits until `done` holds, reading the program's output meanwhile; for conditions outside
// the screen (files, processes), which no output announces, it looks again every few
// milliseconds. False when the deadline passes or the program ends first.
bool WaitFor(PtySession& session, const std::function<bool()>& done,
             Deadline deadline = kDefaultDeadline);

// A test case name for the counters line: the test's own name, then `detail`.
std::string CaseName(std::string_view detail);

}  // namespace keldomar::tests

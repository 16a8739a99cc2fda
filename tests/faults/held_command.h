#pragma once
// One command line that the fault stand-in interpreter (tests/faults/bin/comspec_holding)
// holds running until the test lets it go, so that a test can act while it runs or right
// after it ends.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "faults/fault_run.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/pty_session.h"

namespace keldomar::tests {

class HeldCommand {
 public:
  // Makes the fifo the command will wait on; `line` is held each time it runs.
  explicit HeldCommand(std::string line);

  // `options` with the holding interpreter as COMSPEC and `line` to hold.
  PtyOptions Holding(PtyOptions options) const;

  // Waits until the held line runs; its process id, or -1 when it did not come in time.
  pid_t WaitRunning(PtySession& session, Deadline deadline = kDefaultDeadline);
  // Lets the held command end as if it had finished its work.
  ::testing::AssertionResult Release(PtySession& session, Deadline deadline = kDefaultDeadline);
  // Waits until process `pid` has ended (a zombie counts as ended).
  static bool WaitGone(PtySession& session, pid_t pid, Deadline deadline = kDefaultDeadline);

 private:
  std::string line_;
  TempFolder scratch_;
  std::string fifo_;
  std::string pid_file_;
};

}  // namespace keldomar::tests

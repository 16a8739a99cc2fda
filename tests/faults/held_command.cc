#include "faults/held_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "gtest/gtest.h"
#include "support/processes.h"

namespace keldomar::tests {
namespace {

// Running and not yet a zombie.
bool Running(pid_t pid) {
  const char state = ProcessState(pid);
  return state != 0 && state != 'Z' && state != 'X';
}

}  // namespace

HeldCommand::HeldCommand(std::string line)
    : line_(std::move(line)),
      fifo_((scratch_.path() / "hold.fifo").string()),
      pid_file_((scratch_.path() / "held.pid").string()) {
  EXPECT_EQ(mkfifo(fifo_.c_str(), 0600), 0) << "mkfifo " << fifo_ << ": " << std::strerror(errno);
}

PtyOptions HeldCommand::Holding(PtyOptions options) const {
  options.set_env.emplace_back("COMSPEC", FaultBin() + "/comspec_holding");
  options.set_env.emplace_back("KELDOMAR_FAULT_HOLD", line_);
  options.set_env.emplace_back("KELDOMAR_FAULT_FIFO", fifo_);
  options.set_env.emplace_back("KELDOMAR_FAULT_PID", pid_file_);
  return options;
}

pid_t HeldCommand::WaitRunning(PtySession& session, Deadline deadline) {
  pid_t pid = -1;
  WaitFor(
      session,
      [&] {
        std::ifstream in(pid_file_);
        return static_cast<bool>(in >> pid);
      },
      deadline);
  if (pid > 0) unlink(pid_file_.c_str());  // the next run of the line writes it afresh
  return pid;
}

::testing::AssertionResult HeldCommand::Release(PtySession& session, Deadline deadline) {
  int fd = -1;
  // The holder may not have opened the fifo yet: until it has, opening for writing
  // without waiting fails with ENXIO.
  WaitFor(
      session,
      [&] {
        fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0 || errno != ENXIO;
      },
      deadline);
  if (fd < 0)
    return ::testing::AssertionFailure() << "open " << fifo_ << ": " << std::strerror(errno);
  close(fd);  // end of file: the holder ends
  return ::testing::AssertionSuccess();
}

bool HeldCommand::WaitGone(PtySession& session, pid_t pid, Deadline deadline) {
  return WaitFor(
      session, [&] { return !Running(pid); }, deadline);
}

}  // namespace keldomar::tests

#pragma once
// Runs command lines through the command interpreter as a child process on POSIX systems.

#include <optional>
#include <string>

#include "console/command_runner.h"

namespace keldomar {

// The interpreter for command lines: `comspec` when set and not empty; otherwise the
// doscmd that stands beside the launcher (`own_path`, its own file; "" when unknown);
// otherwise "\COMMAND.COM". Never the current directory or PATH.
std::string ResolveInterpreter(std::optional<std::string> comspec, const std::string& own_path);

// The running program's own file, as the system tells it; "" when it cannot.
std::string OwnExecutablePath();

class PosixCommandRunner : public CommandRunner {
 public:
  // The interpreter that COMSPEC and the program's own path give.
  PosixCommandRunner();
  explicit PosixCommandRunner(std::string interpreter) : interpreter_(std::move(interpreter)) {}

  // Starts `interpreter /C line` (the line as UTF-8, one argument) with the program's
  // environment and default signal handling, and waits for it. SIGTERM or SIGHUP meanwhile
  // stop the command (SIGTERM, then SIGKILL) and give kTerminate.
  RunOutcome Run(const std::string& line) override;

  const std::string& interpreter() const { return interpreter_; }

 private:
  std::string interpreter_;
};

}  // namespace keldomar

#pragma once
// Runs command lines through the command interpreter as a child process on POSIX systems.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/command_runner.h"

namespace keldomar {

// Whether `path` is a file this process may run.
using ProgramCheck = std::function<bool(const std::string& path)>;

// The interpreter for command lines: `comspec` when set and not empty; otherwise the
// doscmd that stands beside the launcher (`own_path`, its own file; "" when unknown);
// otherwise the first doscmd in the absolute folders of `search_path` (PATH's value);
// otherwise "\COMMAND.COM", which no POSIX system has. Never the current directory: a
// relative folder of PATH would be looked up in the game's folder.
std::string ResolveInterpreter(std::optional<std::string> comspec, const std::string& own_path,
                               std::string_view search_path, const ProgramCheck& is_program);

// The second line after a fatal report when ResolveInterpreter found no interpreter at all
// (it gave "\COMMAND.COM"): what to install or set; "" when one was found or named.
std::string MissingInterpreterNote(const std::string& interpreter);

// The running program's own file, as the system tells it; "" when it cannot.
std::string OwnExecutablePath();

class PosixCommandRunner : public CommandRunner {
 public:
  // The interpreter that COMSPEC, the program's own path and PATH give.
  PosixCommandRunner() = default;
  explicit PosixCommandRunner(std::string interpreter) : interpreter_(std::move(interpreter)) {}

  // Starts `interpreter /C line` (the line as UTF-8, one argument) with the program's
  // environment and default signal handling, and waits for it. SIGTERM or SIGHUP meanwhile
  // stop the command (SIGTERM, then SIGKILL) and give kTerminate.
  RunOutcome Run(const std::string& line) override;
  std::string MissingInterpreter() const override;

 private:
  const std::string& Interpreter() const;

  mutable std::optional<std::string> interpreter_;
};

}  // namespace keldomar

#include "console/command_runner_posix.h"
#include "console/platform.h"
#include "console/terminal_posix.h"

namespace keldomar {

std::unique_ptr<TerminalPort> MakeTerminal() {
  return std::make_unique<PosixTerminal>();
}

std::unique_ptr<CommandRunner> MakeCommandRunner() {
  return std::make_unique<PosixCommandRunner>();
}

}  // namespace keldomar

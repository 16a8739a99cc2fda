#include "console/command_runner_win.h"
#include "console/platform.h"
#include "console/terminal_win.h"

namespace keldomar {

std::unique_ptr<TerminalPort> MakeTerminal() {
  return std::make_unique<WindowsTerminal>();
}

std::unique_ptr<CommandRunner> MakeCommandRunner() {
  return std::make_unique<WindowsCommandRunner>();
}

}  // namespace keldomar

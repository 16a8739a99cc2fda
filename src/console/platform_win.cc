/*
 * Binds the platform functions to the Windows terminal and command runner. It defines the same
 * three functions as the POSIX counterpart, so a program can link only one of the two.
 */
#include "console/command_runner_win.h"
#include "console/platform.h"
#include "console/terminal_win.h"

namespace keldomar {
namespace {

// The last literal ends in a line end, as callers of EnvironmentHelp expect.
constexpr std::string_view kEnvironmentHelp =
    "Environment:\n"
    "  COMSPEC  the interpreter for its command lines; when unset or empty,\n"
    "           cmd.exe from the Windows system folder. The game it starts\n"
    "           must be a Windows program: 64-bit Windows runs no DOS program.\n";

}  // namespace

std::unique_ptr<TerminalPort> MakeTerminal() {
  return std::make_unique<WindowsTerminal>();
}

std::unique_ptr<CommandRunner> MakeCommandRunner() {
  return std::make_unique<WindowsCommandRunner>();
}

std::string_view EnvironmentHelp() {
  return kEnvironmentHelp;
}

}  // namespace keldomar

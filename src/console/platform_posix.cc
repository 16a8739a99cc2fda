/*
 * Binds the platform functions to the POSIX terminal and command runner. Callers own the objects
 * but see them only through the TerminalPort and CommandRunner interfaces.
 */
#include "console/command_runner_posix.h"
#include "console/platform.h"
#include "console/terminal_posix.h"

namespace keldomar {
namespace {

constexpr std::string_view kEnvironmentHelp =
    "Environment:\n"
    "  COMSPEC  the interpreter for its command lines; when unset or empty,\n"
    "           the doscmd beside keldomar, else the first doscmd on PATH\n"
    "  PATH     where doscmd is looked for when it is not beside keldomar\n"
    "  TERM     the terminal; \"dumb\" cannot show the DOS screen\n"
    "  The commands it runs get LINES=25 and COLUMNS=80.\n";

}  // namespace

std::unique_ptr<TerminalPort> MakeTerminal() {
  return std::make_unique<PosixTerminal>();
}

std::unique_ptr<CommandRunner> MakeCommandRunner() {
  return std::make_unique<PosixCommandRunner>();
}

// The view points into string literals, so it stays valid for the whole run and nobody has to free
// it.
std::string_view EnvironmentHelp() {
  return kEnvironmentHelp;
}

}  // namespace keldomar

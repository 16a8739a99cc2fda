#pragma once
// The program's real terminal and command runner on the platform it was built for.

#include <memory>
#include <string_view>

#include "console/command_runner.h"
#include "console/terminal_port.h"

namespace keldomar {

// The program's terminal, already in the program's mode; destroying it gives the terminal
// back as it was found.
std::unique_ptr<TerminalPort> MakeTerminal();
std::unique_ptr<CommandRunner> MakeCommandRunner();

// The "Environment:" part of --help: what this platform's build reads, and how it finds
// its command interpreter. Ends in a line end.
std::string_view EnvironmentHelp();

}  // namespace keldomar

#pragma once
// The `/?` help of each built-in command, in the layout DOS gives it.

#include <optional>
#include <string>
#include <string_view>

#include "doscmd/command_line.h"

namespace doscmd {

// True when the command asks for its help: `/?` among its arguments, or glued to the word
// (`DIR/?`); for ECHO only in front of its message.
bool AsksForHelp(const CommandLine& command);

// The help of the built-in command `name` (lower case, as the interpreter's table has it),
// ending in a line end; nothing for a command without one.
std::optional<std::string> BuiltinHelp(std::string_view name);

}  // namespace doscmd

#pragma once
// Whether a terminal can show the program's screen, and what to say when it cannot.

#include <string>

#include "console/terminal_port.h"

namespace keldomar {

// At least 80 columns and 24 rows: the program never writes row 25 itself.
bool BigEnough(TerminalSize size);

// "keldomar needs a terminal of at least 80 x 24; this one is 79 x 24" (columns x rows).
std::string TooSmallMessage(TerminalSize size);

}  // namespace keldomar

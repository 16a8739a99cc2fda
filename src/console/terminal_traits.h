#pragma once
// What a terminal's name and the locale's character set say about how to draw on it.

#include <string_view>

#include "console/terminal_port.h"

namespace keldomar {

// Whether a terminal of this TERM name paints erased cells with the current background.
// Only the families known to do so are trusted; for any other, blanks are sent instead.
bool ErasePaintsBackground(std::string_view term);

}  // namespace keldomar

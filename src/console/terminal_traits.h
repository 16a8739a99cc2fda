#pragma once
// What a terminal's name and the locale's character set say about how to draw on it.

#include <string_view>

#include "console/terminal_port.h"

namespace keldomar {

// The encoding for the character set a locale names (nl_langinfo(CODESET): "UTF-8",
// "ISO-8859-1", "ANSI_X3.4-1968", ...). A set not known here is taken as ASCII, so that
// nothing is ever sent in an encoding the terminal might not read.
TextEncoding EncodingForCodeset(std::string_view codeset);

// Whether a terminal of this TERM name paints erased cells with the current background.
// Only the families known to do so are trusted; for any other, blanks are sent instead.
bool ErasePaintsBackground(std::string_view term);

}  // namespace keldomar

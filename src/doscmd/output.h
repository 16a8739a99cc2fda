#pragma once
// Text to the player. Written straight to standard output, unbuffered, so that it always
// comes before the output of a program started next and before a wait for a key.

#include <string_view>

namespace doscmd {

// Writes `text` to standard output.
void Say(std::string_view text);

// Writes `text` and a line end.
void SayLine(std::string_view text);

}  // namespace doscmd

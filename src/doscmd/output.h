#pragma once
// Text to the player. Written straight to standard output, unbuffered, so that it always
// comes before the output of a program started next and before a wait for a key.
//
// A line may carry names from the file system and text from command lines and batch
// files, none of which may drive the terminal: every line is shown as a DOS screen shows
// it, each control code as its glyph, in the encoding of the user's locale, so that no
// byte of it reaches the terminal as a control.

#include <string>
#include <string_view>
#include <vector>

namespace doscmd {

// Writes `text` to standard output as it is: the interpreter's own texts and line ends.
void Say(std::string_view text);

// Writes `text` as visible characters.
void SayText(std::string_view text);

// Writes `text` as visible characters, then a line end.
void SayLine(std::string_view text);

// Writes each of `lines` as SayLine does, all in one write.
void SayLines(const std::vector<std::string>& lines);

}  // namespace doscmd

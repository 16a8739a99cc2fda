#pragma once
// A Windows console key record as console input. A key without a character is a DOS key
// string straight from its PC scan code. A character is text for the key decoder, as a
// terminal's byte would be: a terminal in front of the console (Wine's, or keys typed
// ahead of the program) passes escape sequences on as characters, and the decoder reads
// them the same on both platforms.

#include <string>

namespace keldomar {

struct RecordInput {
  enum class Kind { kNothing, kText, kKey };
  Kind kind = Kind::kNothing;
  std::string bytes;  // UTF-8 text, or the DOS key string
};

// `ch` is the record's UTF-16 character (0 for none) and `scan` its scan code. Keys the
// key table does not know (Shift alone) and halves of surrogate pairs (code page 437 has
// nothing outside the 16-bit range) are nothing.
RecordInput InputOfRecord(char16_t ch, int scan);

}  // namespace keldomar

#pragma once
// How many bytes make one key: a key press may arrive as an escape sequence or a UTF-8
// character, and a wait for "any key" must take the whole of it, so that the rest does
// not reach the next program as keys of its own.

#include <string_view>

namespace doscmd {

// True when `bytes` (the bytes read so far for one key, at least one) form a whole key.
bool KeyComplete(std::string_view bytes);

// True when `key` is a terminal's cursor position report (ESC [ row ; col R), which no key
// press sends.
bool IsCursorReport(std::string_view key);

}  // namespace doscmd

#pragma once
// A Windows console key event as the terminal input bytes that the key decoder reads, so
// that both platforms share one decoder and give the same DOS key strings.

#include <string>

namespace keldomar {

// The bytes for one key press: `ch` is the event's UTF-16 character (0 for none) and
// `scan` its PC scan code. A character is sent as UTF-8 (Enter 13, Backspace 8, Ctrl-C 3 as
// they are); a key without one is sent as the escape sequence that the decoder reads as
// code 0 and that same scan code. Keys with neither (Shift alone, an unpaired surrogate)
// give "".
std::string KeyEventBytes(char16_t ch, int scan);

}  // namespace keldomar

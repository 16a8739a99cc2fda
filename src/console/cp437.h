#pragma once
// Code page 437, the DOS character set, and its Unicode equivalents.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keldomar {

// The character as UTF-8. Code 0 is a blank; codes 1 to 31 and 127 are the PC's glyphs
// (smileys, arrows, the house), not control codes.
std::string_view Cp437ToUtf8(std::uint8_t ch);
std::string Cp437ToUtf8(std::string_view text);

// The code page 437 byte for a Unicode character, if it has one. ASCII maps to itself,
// control codes included, so that typed keys keep their codes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace keldomar

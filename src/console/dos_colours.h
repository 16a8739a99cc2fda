#pragma once
// The 16 DOS colour numbers and the ANSI colours that mean the same: DOS counts blue, green
// and red as bits 0, 1 and 2, ANSI counts red, green and blue, so DOS 1 (blue) is ANSI 4
// and DOS 4 (red) ANSI 1; DOS 6 (brown) is the terminal's dark yellow. Bit 3 is brightness
// in both.

#include <array>

namespace keldomar {

// The ANSI palette index (0-15) of each DOS colour.
inline constexpr std::array<int, 16> kAnsiIndexForDos = {0, 4,  2,  6,  1, 5,  3,  7,
                                                         8, 12, 10, 14, 9, 13, 11, 15};

constexpr int AnsiIndexForDos(int dos_colour) {
  return kAnsiIndexForDos[dos_colour & 15];
}

// The select-graphic-rendition number that sets the colour as the foreground: 30-37 for
// the dark ones, 90-97 for the bright ones.
constexpr int AnsiForegroundCode(int dos_colour) {
  const int index = AnsiIndexForDos(dos_colour);
  return index < 8 ? 30 + index : 90 + index - 8;
}

}  // namespace keldomar

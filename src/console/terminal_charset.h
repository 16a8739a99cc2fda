#pragma once
// How each code page 437 character is written in the terminal's encoding. In UTF-8 every
// character has its own form; in a one-byte encoding the box and line characters go
// through the terminal's line-drawing set, and a character the encoding lacks is shown as
// its nearest ASCII. Only what is shown changes: the screen model keeps the byte itself.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/terminal_port.h"

namespace keldomar {

struct Glyph {
  std::string bytes;
  // Written while the line-drawing set is selected (ESC ( 0), not the ASCII one (ESC ( B).
  bool line_drawing = false;
};

class TerminalCharset {
 public:
  explicit TerminalCharset(TextEncoding encoding = TextEncoding::kUtf8);

  // Code 0 shows as a blank, as on the DOS screen.
  const Glyph& For(std::uint8_t ch) const { return glyphs_[ch]; }
  // False in UTF-8: no character set is ever selected, and none needs putting back.
  bool uses_line_drawing() const { return encoding_ != TextEncoding::kUtf8; }

  static constexpr std::string_view kSelectLineDrawing = "\x1b(0";
  static constexpr std::string_view kSelectAscii = "\x1b(B";

 private:
  TextEncoding encoding_;
  std::array<Glyph, 256> glyphs_;
};

}  // namespace keldomar

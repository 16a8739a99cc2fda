#pragma once
// The two encodings both programs meet: UTF-8, the host's text, and code page 437, the DOS
// character set with its Unicode equivalents.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dosfs/host_encoding.h"

namespace dosfs {

// Bytes a UTF-8 sequence starting with `lead` has, or 0 when it cannot start one.
std::size_t Utf8Length(std::uint8_t lead);

// The first character of some UTF-8 bytes.
struct Utf8Char {
  enum class State {
    kWhole,    // `ch` is the character, `size` its bytes
    kPartial,  // every byte fits but more are needed; `size` is all of them
    kInvalid,  // the first `size` bytes form no character (a bad lead, a broken sequence)
  };
  State state = State::kInvalid;
  char32_t ch = 0;
  std::size_t size = 0;
};

// Decodes the character at the start of `bytes` (not empty). Overlong forms, surrogates and
// anything beyond U+10FFFF are invalid; a sequence broken off by a byte that cannot follow
// is invalid up to that byte, which may start a character of its own.
Utf8Char DecodeUtf8(std::string_view bytes);

// Appends `ch` as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

// Characters in some UTF-8 text; each byte that forms no character counts as one.
std::size_t Utf8Count(std::string_view text);

// Appends `text` (the host's UTF-8: a file name, a line of a command) as a terminal shows it
// without acting on any of it, the way a DOS screen shows every code: control codes as their
// code page 437 glyphs (ESC as `←`, BEL as `•`), and C1 control codes and bytes that form no
// UTF-8 character as `?`. Text that holds none of these is appended unchanged.
void AppendVisibleText(std::string& out, std::string_view text);
std::string VisibleText(std::string_view text);

// The same, written in `encoding`: outside UTF-8 a character the encoding lacks is shown as
// the nearest ASCII of its code page 437 character, or as `?` when it has none there, so
// that no byte of a character ever reaches a one-byte terminal as a C1 control code.
void AppendVisibleText(std::string& out, std::string_view text, TextEncoding encoding);

// The nearest printable ASCII for a code page 437 character, for a terminal that cannot
// show the character itself: letters without their accents, arrows as their heads, box
// lines as `+`, `-` and `|`. Printable ASCII is itself; code 0 is a blank.
char NearestAscii(std::uint8_t ch);

// The character as UTF-8. Code 0 is a blank; codes 1 to 31 and 127 are the PC's glyphs
// (smileys, arrows, the house), not control codes.
std::string_view Cp437ToUtf8(std::uint8_t ch);
// The same character as its code point.
char32_t Cp437ToUnicode(std::uint8_t ch);

// A line of DOS text (a command line, a line of a batch file) as the host's UTF-8: ASCII
// stays as it is, control codes included, and every other byte becomes its character. Both
// programs hand command lines on this way, so a name reaches a program the same on every
// route.
std::string Cp437TextToUtf8(std::string_view text);

// The other way: UTF-8 text as DOS text, ASCII as it is and every other character as its
// code page 437 byte. Nothing when the text is no UTF-8 or holds a character that code
// page 437 lacks.
std::optional<std::string> Utf8ToCp437Text(std::string_view text);

// The code page 437 byte for a Unicode character, if it has one. ASCII maps to itself,
// control codes included, so that typed keys keep their codes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace dosfs

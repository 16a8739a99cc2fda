/*
 * Checks how a code page 437 character becomes the bytes sent to a terminal, and how the codeset
 * and terminal names decide what that terminal can do. A charset is built for one encoding and
 * then asked for one character at a time; the answer holds the bytes and whether they belong to
 * the line-drawing set. No real terminal is needed, and the tests share no state.
 */
#include "console/terminal_charset.h"

#include <gtest/gtest.h>

#include "console/terminal_traits.h"

namespace keldomar {
namespace {

// The rows fix an order of choice: the encoding's own character, then the line-drawing set, then
// plain ASCII. 0xF8 shows it: Latin-1 gives its own \xB0 with the flag false, while ASCII falls
// back to "f" with the flag true.
TEST(TerminalCharsetTest, EachEncodingWritesWhatItHas) {
  const struct {
    TextEncoding encoding;
    std::uint8_t cp437;
    std::string bytes;
    bool line_drawing;
  } cases[] = {
      {TextEncoding::kUtf8, 0xC9, "\xE2\x95\x94", false},  // ╔ as itself
      {TextEncoding::kUtf8, 0x00, " ", false},
      {TextEncoding::kLatin1, 0xC9, "l", true},      // ╔ as the single top-left corner
      {TextEncoding::kLatin1, 0xCD, "q", true},      // ═
      {TextEncoding::kLatin1, 0xBA, "x", true},      // ║
      {TextEncoding::kLatin1, 0xB1, "a", true},      // ▒ as the checkerboard
      {TextEncoding::kLatin1, 0x82, "\xE9", false},  // é is ISO-8859-1's own
      {TextEncoding::kLatin1, 0xF8, "\xB0", false},  // ° too, before the line-drawing one
      {TextEncoding::kLatin1, 0x01, "o", false},     // ☺ has no form but ASCII
      {TextEncoding::kAscii, 0x82, "e", false},      // é without its accent
      {TextEncoding::kAscii, 0xF8, "f", true},       // ° from the line-drawing set
      {TextEncoding::kAscii, 0xDB, "#", false},      // █
      {TextEncoding::kAscii, 'A', "A", false},
      {TextEncoding::kAscii, 0x00, " ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cp437));
    const TerminalCharset charset(c.encoding);
    EXPECT_EQ(charset.For(c.cp437).bytes, c.bytes);
    EXPECT_EQ(charset.For(c.cp437).line_drawing, c.line_drawing);
  }
}

TEST(TerminalCharsetTest, OutsideUtf8EveryCharacterIsOneAsciiByte) {
  const TerminalCharset charset(TextEncoding::kAscii);
  for (int ch = 0; ch < 256; ++ch) {
    SCOPED_TRACE(ch);
    const std::string& bytes = charset.For(static_cast<std::uint8_t>(ch)).bytes;
    ASSERT_EQ(bytes.size(), 1u);
    // A byte above 0x7F fails one of these two checks whether char is signed or not.
    EXPECT_GE(bytes[0], ' ');
    EXPECT_LT(bytes[0], 0x7F);
  }
}

TEST(TerminalTraitsTest, CodesetsAndTerminalNames) {
  EXPECT_EQ(dosfs::EncodingForCodeset("UTF-8"), TextEncoding::kUtf8);
  EXPECT_EQ(dosfs::EncodingForCodeset("utf8"), TextEncoding::kUtf8);
  EXPECT_EQ(dosfs::EncodingForCodeset("ISO-8859-1"), TextEncoding::kLatin1);
  EXPECT_EQ(dosfs::EncodingForCodeset("ANSI_X3.4-1968"), TextEncoding::kAscii);
  // Matching only the start of the name would take this for ISO-8859-1, though the two sets differ
  // in several characters.
  EXPECT_EQ(dosfs::EncodingForCodeset("ISO-8859-15"), TextEncoding::kAscii);
  EXPECT_EQ(dosfs::EncodingForCodeset(""), TextEncoding::kAscii);

  for (const char* term : {"xterm", "xterm-256color", "tmux-256color", "linux", "rxvt-unicode"}) {
    EXPECT_TRUE(ErasePaintsBackground(term)) << term;
  }
  // "xtermish" shows that a known name must be followed by nothing or a separator, and
  // "screen.xterm-256color" that it must stand at the start.
  for (const char* term :
       {"screen", "screen-256color", "screen.xterm-256color", "vt100", "", "xtermish"}) {
    EXPECT_FALSE(ErasePaintsBackground(term)) << term;
  }
}

}  // namespace
}  // namespace keldomar

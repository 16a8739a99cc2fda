/*
 * Checks the conversion between code page 437 and Unicode in both directions. The two are not
 * exact mirrors: byte 27 is shown as an arrow, while both that arrow and the Escape control code
 * convert back to 27. DecodeOne links them by turning the UTF-8 output into the code point that
 * the way back takes.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

namespace keldomar {
namespace {

// Decodes one UTF-8 character, enough for the table's characters.
char32_t DecodeOne(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  if (lead < 0x80) return lead;
  const int length = lead >= 0xE0 ? 3 : 2;
  char32_t ch = lead & (length == 3 ? 0x0F : 0x1F);
  for (int i = 1; i < length; ++i) ch = (ch << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  return ch;
}

TEST(Cp437Test, EveryCharacterRoundTrips) {
  // Code 0 is left out because it is shown as a space, which converts back to 32.
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    const std::string_view utf8 = Cp437ToUtf8(static_cast<std::uint8_t>(code));
    ASSERT_FALSE(utf8.empty());
    EXPECT_EQ(UnicodeToCp437(DecodeOne(utf8)), code);
  }
}

TEST(Cp437Test, KnownCharacters) {
  const struct {
    int code;
    std::string_view utf8;
  } cases[] = {
      {0, " "},   {1, "☺"},   {27, "←"},  {65, "A"},  {127, "⌂"}, {130, "é"},
      {176, "░"}, {196, "─"}, {201, "╔"}, {219, "█"}, {225, "ß"}, {255, "\u00A0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Cp437ToUtf8(static_cast<std::uint8_t>(c.code)), c.utf8);
  }
  // The explicit length keeps the final NUL in the input; it becomes the trailing space.
  EXPECT_EQ(Cp437ToUtf8(std::string_view("\xC9\xCD\xBB x\0", 6)), "╔═╗ x ");
}

TEST(Cp437Test, AsciiKeepsControlCodesAndOthersMayHaveNone) {
  EXPECT_EQ(UnicodeToCp437(U'\r'), 13);
  EXPECT_EQ(UnicodeToCp437(U'\x03'), 3);
  EXPECT_EQ(UnicodeToCp437(U'\x1b'), 27);
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), 1);
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign came after DOS
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), std::nullopt);
}

}  // namespace
}  // namespace keldomar

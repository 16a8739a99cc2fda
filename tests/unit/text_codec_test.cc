#include "dosfs/text_codec.h"

#include <gtest/gtest.h>

namespace dosfs {
namespace {

TEST(Cp437Test, EveryCharacterRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    const std::string_view utf8 = Cp437ToUtf8(static_cast<std::uint8_t>(code));
    ASSERT_FALSE(utf8.empty());
    const Utf8Char decoded = DecodeUtf8(utf8);
    ASSERT_EQ(decoded.state, Utf8Char::State::kWhole);
    EXPECT_EQ(decoded.size, utf8.size());
    EXPECT_EQ(UnicodeToCp437(decoded.ch), code);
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
  // Text keeps ASCII as it is, control codes included: a tab still separates words.
  EXPECT_EQ(Cp437TextToUtf8("\xC9\xCD\xBB x\t\x82"), "╔═╗ x\té");
}

TEST(Cp437Test, AsciiKeepsControlCodesAndOthersMayHaveNone) {
  EXPECT_EQ(UnicodeToCp437(U'\r'), 13);
  EXPECT_EQ(UnicodeToCp437(U'\x03'), 3);
  EXPECT_EQ(UnicodeToCp437(U'\x1b'), 27);
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), 1);
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign came after DOS
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), std::nullopt);
}

TEST(Utf8Test, EncodesEveryLength) {
  const struct {
    char32_t ch;
    std::string_view utf8;
  } cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u2550', "\xE2\x95\x90"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendUtf8(out, c.ch);
    EXPECT_EQ(out, c.utf8);
    const Utf8Char decoded = DecodeUtf8(c.utf8);
    EXPECT_EQ(decoded.state, Utf8Char::State::kWhole);
    EXPECT_EQ(decoded.ch, c.ch);
    EXPECT_EQ(decoded.size, c.utf8.size());
  }
}

TEST(Utf8Test, PartialAndInvalidSequences) {
  using State = Utf8Char::State;
  const struct {
    std::string_view bytes;
    State state;
    std::size_t size;
  } cases[] = {
      {"\xE2\x95", State::kPartial, 2},  // the rest may come with the next read
      {"\xF0", State::kPartial, 1},
      {"\x80x", State::kInvalid, 1},             // a stray continuation byte
      {"\xC0\xAF", State::kInvalid, 1},          // overlong
      {"\xE0\x80\x80", State::kInvalid, 1},      // overlong
      {"\xED\xA0\x80", State::kInvalid, 1},      // a surrogate
      {"\xF4\x90\x80\x80", State::kInvalid, 1},  // beyond U+10FFFF
      {"\xE2\x95x", State::kInvalid, 2},         // broken off: `x` starts afresh
      {"\xFF", State::kInvalid, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Utf8Char decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.state, c.state);
    EXPECT_EQ(decoded.size, c.size);
  }
}

TEST(Cp437TextTest, UnicodeTextAsDosTextAndBack) {
  EXPECT_EQ(Utf8ToCp437Text("duke3d -map é1.map\t╔"),
            "duke3d -map \x82"
            "1.map\t\xC9");
  EXPECT_EQ(Cp437TextToUtf8(*Utf8ToCp437Text("Ç ÿ\u00A0")), "Ç ÿ\u00A0");
  EXPECT_EQ(Utf8ToCp437Text("\u20AC"), std::nullopt);  // the euro sign came after DOS
  EXPECT_EQ(Utf8ToCp437Text("a\xE9"), std::nullopt);   // not UTF-8
}

TEST(VisibleTextTest, ControlsShowAsGlyphsAndBrokenBytesAsMarks) {
  const struct {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"E1L1.MAP", "E1L1.MAP"},
      {"é ═ 😀", "é ═ 😀"},                   // any valid character as it is
      {"\x1b[2J\x07\t\n\x7f", "←[2J•○◙⌂"},  // every C0 code and DEL as its glyph
      {"\xc2\x9b\xc2\x85", "??"},           // C1 controls
      {"\xff\xc3x\xe2\x95", "??x??"},       // one mark per byte that forms nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(VisibleText(c.text), c.shown);
    EXPECT_EQ(Utf8Count(c.text), Utf8Count(c.shown));
    EXPECT_EQ(VisibleText(c.shown), c.shown);
  }
}

}  // namespace
}  // namespace dosfs

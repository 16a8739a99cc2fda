#include "console/key_event_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace keldomar {
namespace {

struct KeyCase {
  const char* name;
  char16_t ch;
  int scan;
  std::string key;  // the DOS key string the shared decoder must give
};

// Windows console key events through the bytes they become and the decoder that both
// platforms share.
TEST(KeyEventBytes, EveryKeyDecodesToItsDosKeyString) {
  using std::string_literals::operator""s;
  const std::vector<KeyCase> cases = {
      {"letter", u'a', 30, "a"},
      {"Enter", 13, 28, "\r"},
      {"Backspace", 8, 14, "\b"},
      {"Ctrl-C", 3, 46, "\x03"},
      {"Tab", 9, 15, "\t"},
      {"e acute", u'\u00E9', 0, "\x82"},
      {"box corner", u'\u2554', 0, "\xC9"},
      {"Up", 0, 72, "\0\x48"s},
      {"Down", 0, 80, "\0\x50"s},
      {"Left", 0, 75, "\0\x4B"s},
      {"Right", 0, 77, "\0\x4D"s},
      {"Home", 0, 71, "\0\x47"s},
      {"End", 0, 79, "\0\x4F"s},
      {"PgUp", 0, 73, "\0\x49"s},
      {"PgDn", 0, 81, "\0\x51"s},
      {"Ins", 0, 82, "\0\x52"s},
      {"Del", 0, 83, "\0\x53"s},
  };
  std::vector<KeyCase> all = cases;
  for (int f = 0; f < 10; ++f) {
    all.push_back({"F key", 0, 59 + f, std::string{'\0', static_cast<char>(59 + f)}});
  }
  for (const KeyCase& c : all) {
    SCOPED_TRACE(std::string(c.name) + " scan " + std::to_string(c.scan));
    KeyDecoder decoder;
    decoder.Feed(KeyEventBytes(c.ch, c.scan));
    EXPECT_EQ(decoder.Next(), c.key);
    EXPECT_EQ(decoder.Next(), std::nullopt);
    EXPECT_FALSE(decoder.WaitingForMore());
  }
}

TEST(KeyEventBytes, KeysWithoutCharacterOrKnownScanGiveNothing) {
  EXPECT_EQ(KeyEventBytes(0, 42), "");      // Shift alone
  EXPECT_EQ(KeyEventBytes(0, 29), "");      // Ctrl alone
  EXPECT_EQ(KeyEventBytes(0xD83D, 0), "");  // half of a surrogate pair
}

TEST(KeyEventBytes, EscapeStaysTheEscapeKey) {
  KeyDecoder decoder;
  decoder.Feed(KeyEventBytes(27, 1));
  EXPECT_EQ(decoder.Next(), std::nullopt);  // it may yet start a sequence
  decoder.Expire();
  EXPECT_EQ(decoder.Next(), "\x1b");
}

}  // namespace
}  // namespace keldomar

#include "console/key_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/key_table.h"

namespace keldomar {
namespace {

using std::string_literals::operator""s;
using Kind = RecordInput::Kind;

// Windows console key records: a key without a character straight to its DOS key string,
// a character as text for the key decoder.
TEST(KeyRecordTest, EveryRecordIsADosKeyOrText) {
  const struct {
    const char* name;
    char16_t ch;
    int scan;
    Kind kind;
    std::string bytes;
  } cases[] = {
      {"letter", u'a', 30, Kind::kText, "a"},
      {"Enter", 13, 28, Kind::kText, "\r"},
      {"Ctrl-C", 3, 46, Kind::kText, "\x03"},
      {"Escape", 27, 1, Kind::kText, "\x1b"},
      {"e acute", u'\u00E9', 0, Kind::kText, "\xc3\xa9"},
      {"Up", 0, 72, Kind::kKey, "\0\x48"s},
      {"Down", 0, 80, Kind::kKey, "\0\x50"s},
      {"Left", 0, 75, Kind::kKey, "\0\x4B"s},
      {"Right", 0, 77, Kind::kKey, "\0\x4D"s},
      {"Home", 0, 71, Kind::kKey, "\0\x47"s},
      {"End", 0, 79, Kind::kKey, "\0\x4F"s},
      {"PgUp", 0, 73, Kind::kKey, "\0\x49"s},
      {"PgDn", 0, 81, Kind::kKey, "\0\x51"s},
      {"Ins", 0, 82, Kind::kKey, "\0\x52"s},
      {"Del", 0, 83, Kind::kKey, "\0\x53"s},
      {"F1", 0, 59, Kind::kKey, "\0\x3B"s},
      {"F10", 0, 68, Kind::kKey, "\0\x44"s},
      {"Shift alone", 0, 42, Kind::kNothing, ""},
      {"Ctrl alone", 0, 29, Kind::kNothing, ""},
      {"half a surrogate pair", 0xD83D, 0, Kind::kNothing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordInput input = InputOfRecord(c.ch, c.scan);
    EXPECT_EQ(input.kind, c.kind);
    EXPECT_EQ(input.bytes, c.bytes);
  }
}

// Each row of the key table, sent by a terminal, decodes to the key a record with that
// scan code gives: both platforms read the keyboard the same, records of characters
// through the same decoder as terminal bytes.
TEST(KeyRecordTest, TerminalsAndRecordsGiveTheSameKeys) {
  for (const KeySequence& row : kKeyTable) {
    SCOPED_TRACE(testing::PrintToString(std::string(row.sequence)));
    KeyDecoder from_terminal;
    from_terminal.Feed(row.sequence);
    KeyDecoder from_record;
    from_record.FeedKeys(InputOfRecord(0, row.scan).bytes);
    EXPECT_EQ(from_terminal.Next(), from_record.Next());
    EXPECT_EQ(from_terminal.Next(), std::nullopt);
  }
  KeyDecoder keys;
  for (char16_t ch : {u'\u00E9', u'\u2554', u'\r'}) keys.Feed(InputOfRecord(ch, 0).bytes);
  EXPECT_EQ(keys.Next(), "\x82");
  EXPECT_EQ(keys.Next(), "\xc9");
  EXPECT_EQ(keys.Next(), "\r");
}

}  // namespace
}  // namespace keldomar

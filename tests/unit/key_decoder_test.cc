#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace keldomar {
namespace {

std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

std::vector<std::string> Drain(KeyDecoder& keys) {
  std::vector<std::string> out;
  while (auto key = keys.Next()) out.push_back(*key);
  return out;
}

std::vector<std::string> Decode(std::string_view bytes) {
  KeyDecoder keys;
  keys.Feed(bytes);
  return Drain(keys);
}

TEST(KeyDecoderTest, Table) {
  const struct {
    std::string_view bytes;
    std::vector<std::string> keys;
  } cases[] = {
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {Ext(71), Ext(79), Ext(71), Ext(79)}},
      {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~", {Ext(71), Ext(71), Ext(79), Ext(79)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Ext(82), Ext(83), Ext(73), Ext(81)}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {Ext(59), Ext(60), Ext(61), Ext(62)}},
      {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~", {Ext(59), Ext(63), Ext(64), Ext(68)}},
      {"\x1b[[A\x1b[[E", {Ext(59), Ext(63)}},
      {"\x1b[1;5A\x1b[1;2B\x1b[3;5~", {Ext(72), Ext(80), Ext(83)}},
      {"a\r\n\x7f\b\x03\t", {"a", "\r", "\b", "\b", "\x03", "\t"}},
      {"\x1bx", {"\x1b", "x"}},
      {"\x1b\x1b[A", {"\x1b", Ext(72)}},
      {"\xc3\xa9\xe2\x95\x94", {"\x82", "\xc9"}},  // é and ╔
      {"\xe2\x82\xac!", {"!"}},                    // the euro sign has no code
      {"\xff\x80\xc3!\xe0\x80\x80?", {"!", "?"}},  // invalid UTF-8 dropped
      {"\x1b[Z\x1b[99~\x1bOx\x1b[200~x", {"x"}},   // unknown sequences dropped whole
      {"\x1b[1\x03", {"\x1b", "[", "1", "\x03"}},  // a broken sequence is typed text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

// Outside UTF-8 a typed character is one byte of the terminal's encoding.
TEST(KeyDecoderTest, OneByteEncodingsGiveTheirCharacters) {
  const struct {
    dosfs::TextEncoding encoding;
    std::string_view bytes;
    std::vector<std::string> keys;
  } cases[] = {
      {dosfs::TextEncoding::kLatin1,
       "\xe9"
       "1\xc7\xb0",
       {"\x82", "1", "\x80", "\xf8"}},                     // é Ç °
      {dosfs::TextEncoding::kLatin1, "\xa4\x85!", {"!"}},  // ¤ has no code; a C1 code is none
      {dosfs::TextEncoding::kLatin1, "\x1b[A\xe9", {Ext(72), "\x82"}},
      {dosfs::TextEncoding::kAscii, "\xe9\xc3\xa9!", {"!"}},
      {dosfs::TextEncoding::kUtf8, "\xe9\xc3\xa9!", {"\x82", "!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    KeyDecoder keys(c.encoding);
    keys.Feed(c.bytes);
    EXPECT_EQ(Drain(keys), c.keys);
  }
}

// CR LF is one Enter, in one read or split over two; a lone CR or LF is one Enter each.
TEST(KeyDecoderTest, LineEndsAreOneEnterEach) {
  const struct {
    std::vector<std::string_view> reads;
    std::vector<std::string> keys;
  } cases[] = {
      {{"PPP\r\nN\r\n"}, {"P", "P", "P", "\r", "N", "\r"}},
      {{"a\r", "\nb"}, {"a", "\r", "b"}},
      {{"\r", "\n", "\n"}, {"\r", "\r"}},
      {{"\r\r\n"}, {"\r", "\r"}},
      {{"\n\r"}, {"\r", "\r"}},
      {{"\n\n"}, {"\r", "\r"}},
      {{"\r\r"}, {"\r", "\r"}},
      {{"\rx\n"}, {"\r", "x", "\r"}},
      {{"\r\x1b[A\n"}, {"\r", Ext(72), "\r"}},
  };
  for (const auto& c : cases) {
    KeyDecoder keys;
    std::string all;
    for (std::string_view read : c.reads) {
      keys.Feed(read);
      all += read;
    }
    SCOPED_TRACE(testing::PrintToString(all));
    EXPECT_EQ(Drain(keys), c.keys);
  }
}

// DOS key strings from a console's key records go through as they are, in order, after
// the keys of bytes fed before; a lone Escape among them is the key at once.
TEST(KeyDecoderTest, KeysFedAsDosKeysComeOutAsTheyAre) {
  KeyDecoder keys;
  keys.Feed("a");
  keys.FeedKeys(std::string("\0H\r\x1b\0\x3b\x82", 7));
  EXPECT_EQ(Drain(keys), (std::vector<std::string>{"a", Ext(72), "\r", "\x1b", Ext(59), "\x82"}));
  EXPECT_FALSE(keys.WaitingForMore());
}

TEST(KeyDecoderTest, LoneEscapeWaitsUntilExpired) {
  KeyDecoder keys;
  keys.Feed("\x1b");
  EXPECT_TRUE(keys.WaitingForMore());
  EXPECT_EQ(keys.Next(), std::nullopt);
  keys.Expire();
  EXPECT_FALSE(keys.WaitingForMore());
  EXPECT_EQ(Drain(keys), std::vector<std::string>{"\x1b"});

  // Just before the time-out, the rest of the sequence still makes one key.
  keys.Feed("\x1b");
  keys.Feed("[");
  EXPECT_TRUE(keys.WaitingForMore());
  keys.Feed("A");
  EXPECT_EQ(Drain(keys), std::vector<std::string>{Ext(72)});

  // A partial sequence that expires is what was typed; a partial character is dropped.
  keys.Feed("\x1b[1;");
  keys.Expire();
  EXPECT_EQ(Drain(keys), (std::vector<std::string>{"\x1b", "[", "1", ";"}));
  keys.Feed("\xe2\x95");
  EXPECT_TRUE(keys.WaitingForMore());
  keys.Expire();
  EXPECT_FALSE(keys.WaitingForMore());
  EXPECT_EQ(Drain(keys), std::vector<std::string>{});
}

TEST(KeyDecoderTest, EverySplitGivesTheSameKeys) {
  const std::string input =
      "y\x1b[A\x1bOB\xc3\xa9\x1b[5~\x1b[12;40R\x1b[[C\x1b[1;5D\r\x1bq\x1b[3;5~\x7f";
  const std::vector<std::string> expected = Decode(input);
  ASSERT_EQ(expected.size(), 12u);
  for (std::size_t first = 0; first <= input.size(); ++first) {
    for (std::size_t second = first; second <= input.size(); ++second) {
      SCOPED_TRACE(testing::Message() << "split at " << first << " and " << second);
      KeyDecoder keys;
      keys.ExpectCursorReport();
      keys.Feed(input.substr(0, first));
      keys.Feed(input.substr(first, second - first));
      keys.Feed(input.substr(second));
      EXPECT_EQ(Drain(keys), expected);
      auto report = keys.TakeCursorReport();
      ASSERT_TRUE(report.has_value());
      EXPECT_EQ(report->row, 12);
      EXPECT_EQ(report->col, 40);
    }
  }
}

// A report is taken only as the answer to a query: one nobody asked for is dropped, and a
// late answer to an earlier query is never taken for the latest one.
TEST(KeyDecoderTest, CursorReportsAnswerOnlyTheQueriesSent) {
  KeyDecoder keys;
  keys.Feed("a\x1b[25;1Rb");
  EXPECT_EQ(Drain(keys), (std::vector<std::string>{"a", "b"}));
  keys.ExpectCursorReport();
  EXPECT_FALSE(keys.TakeCursorReport().has_value()) << "the unasked report was dropped";

  keys.ExpectCursorReport();
  keys.Feed("\x1b[3;4R");  // the late answer to the first query
  EXPECT_FALSE(keys.TakeCursorReport().has_value());
  keys.Feed("c\x1b[5;6R\x1b[7;8R");  // the answer to the second, then one nobody asked for
  EXPECT_EQ(Drain(keys), std::vector<std::string>{"c"});
  auto report = keys.TakeCursorReport();
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->row, 5);
  EXPECT_EQ(report->col, 6);
  EXPECT_FALSE(keys.TakeCursorReport().has_value());

  keys.ExpectCursorReport();
  keys.Feed("\x1b[9;10R");
  report = keys.TakeCursorReport();
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->row, 9);
}

TEST(KeyDecoderTest, DiscardKeepsAReportOnItsWay) {
  KeyDecoder keys;
  keys.ExpectCursorReport();
  keys.Feed("abc\x1b[3;");
  keys.DiscardKeys();
  EXPECT_EQ(keys.Next(), std::nullopt);
  keys.Feed("7R");
  auto report = keys.TakeCursorReport();
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->col, 7);
}

}  // namespace
}  // namespace keldomar

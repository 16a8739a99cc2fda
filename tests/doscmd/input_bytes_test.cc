/*
 * Pins, on plain byte strings with no terminal, how batch text is cut into lines and when the
 * bytes read so far make a whole key press or a cursor position report.
 */
#include <gtest/gtest.h>

#include "doscmd/batch_lines.h"
#include "doscmd/key_bytes.h"

namespace doscmd {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitBatchLinesTest, EndsLinesAsDosDoes) {
  EXPECT_EQ(SplitBatchLines("@echo off\r\n \r\nduke3d\r\n"), (Lines{"@echo off", " ", "duke3d"}));
  EXPECT_EQ(SplitBatchLines("a\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitBatchLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
  // 0x1A ends the text: the unfinished "b" before it still counts as a line, while a 0x1A at the
  // start of a line adds none.
  EXPECT_EQ(SplitBatchLines("a\r\nb\x1a"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitBatchLines("a\r\n\x1a"
                            "echo hidden\r\n"),
            (Lines{"a"}));
  EXPECT_EQ(SplitBatchLines(""), Lines{});
}

TEST(KeyCompleteTest, TakesAWholeKeyPress) {
  EXPECT_TRUE(KeyComplete("x"));
  EXPECT_TRUE(KeyComplete("\r"));
  EXPECT_FALSE(KeyComplete("\x1b"));
  EXPECT_FALSE(KeyComplete("\x1b["));
  EXPECT_TRUE(KeyComplete("\x1b[A"));
  EXPECT_FALSE(KeyComplete("\x1b[1"));
  EXPECT_TRUE(KeyComplete("\x1b[15~"));
  EXPECT_FALSE(KeyComplete("\x1bO"));
  EXPECT_TRUE(KeyComplete("\x1bOP"));
  EXPECT_TRUE(KeyComplete("\x1bx"));
  EXPECT_FALSE(KeyComplete("\xc3"));
  EXPECT_TRUE(KeyComplete("\xc3\xa9"));
  EXPECT_FALSE(KeyComplete("\xe2\x94"));
  EXPECT_TRUE(KeyComplete("\xe2\x94\x80"));
}

TEST(KeyCompleteTest, CursorReportsAreNotKeys) {
  for (std::string_view report : {"\x1b[1;1R", "\x1b[25;80R", "\x1b[123;4567R"}) {
    EXPECT_TRUE(IsCursorReport(report)) << testing::PrintToString(std::string(report));
  }
  // A report is ESC [, exactly two numbers around one semicolon, then R. "\x1b[1;5A" has the
  // numbers, but its last byte makes it a key.
  for (std::string_view key :
       {"R", "\x1b[R", "\x1b[1R", "\x1b[1;R", "\x1b[;1R", "\x1b[1;2;3R", "\x1b[1;5A", "\x1bOR"}) {
    EXPECT_FALSE(IsCursorReport(key)) << testing::PrintToString(std::string(key));
  }
}

}  // namespace
}  // namespace doscmd

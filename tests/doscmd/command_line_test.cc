/*
 * Checks the text-level parsing of command lines by calling the functions directly on literal
 * strings, without running doscmd. ParseCommandLine takes a line apart into a quiet mark, a word,
 * a tail and arguments. SplitSwitches cuts switches off the words they are glued to, and
 * UsesRedirection looks for redirection and pipe signs.
 */
#include "doscmd/command_line.h"

#include <gtest/gtest.h>

namespace doscmd {
namespace {

struct ParseCase {
  std::string line;
  bool quiet;
  // Keeps the case as typed, and ends at a blank, '*', '?' or '/': "DIR*.MAP/W" gives "DIR".
  std::string word;
  // Everything after the word, byte for byte, so "echo  two  blanks " keeps its doubled and
  // trailing blanks here while args drops them.
  std::string tail;
  std::vector<std::string> args;
};

TEST(ParseCommandLineTest, SplitsWordTailAndArguments) {
  const std::vector<ParseCase> cases = {
      {"copy tiles000.new tiles000.art",
       false,
       "copy",
       " tiles000.new tiles000.art",
       {"tiles000.new", "tiles000.art"}},
      // The empty map name leaves two blanks, and no empty argument.
      {"duke3d -map  /xgungame.con",
       false,
       "duke3d",
       " -map  /xgungame.con",
       {"-map", "/xgungame.con"}},
      {"DIR*.MAP/W", false, "DIR", "*.MAP/W", {"*.MAP/W"}},
      {"dir/w", false, "dir", "/w", {"/w"}},
      {"DIR?.MAP", false, "DIR", "?.MAP", {"?.MAP"}},
      {"@echo off", true, "echo", " off", {"off"}},
      {"  @  rem note", true, "rem", " note", {"note"}},
      {"\tpause\t", false, "pause", "\t", {}},
      {" ", false, "", "", {}},
      {"", false, "", "", {}},
      {"@", true, "", "", {}},
      {"/W", false, "", "/W", {"/W"}},
      // Bytes beyond ASCII are opaque (UTF-8 of code page 437 text).
      {"duke3d -map \xc3\xa9t\xc3\xa9.map",
       false,
       "duke3d",
       " -map \xc3\xa9t\xc3\xa9.map",
       {"-map", "\xc3\xa9t\xc3\xa9.map"}},
      {"echo  two  blanks ", false, "echo", "  two  blanks ", {"two", "blanks"}},
  };
  for (const ParseCase& c : cases) {
    // The brackets make leading and trailing blanks visible when a line such as " " fails.
    SCOPED_TRACE("line: [" + c.line + "]");
    const CommandLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.quiet, c.quiet);
    EXPECT_EQ(parsed.word, c.word);
    EXPECT_EQ(parsed.tail, c.tail);
    EXPECT_EQ(parsed.args, c.args);
  }
}

TEST(SplitSwitchesTest, SplitsSwitchesOffTheWordsTheyFollow) {
  // A slash starts a new piece wherever it stands in a word, so this one word becomes three.
  EXPECT_EQ(SplitSwitches({"*.MAP/W/P"}), (std::vector<std::string>{"*.MAP", "/W", "/P"}));
  EXPECT_EQ(SplitSwitches({"*.MAP", "/W", "/p"}), (std::vector<std::string>{"*.MAP", "/W", "/p"}));
  EXPECT_EQ(SplitSwitches({"/W/P"}), (std::vector<std::string>{"/W", "/P"}));
  // A slash with nothing after it is kept as a piece of its own, not dropped.
  EXPECT_EQ(SplitSwitches({"a/"}), (std::vector<std::string>{"a", "/"}));
  EXPECT_EQ(SplitSwitches({}), std::vector<std::string>{});
}

TEST(UsesRedirectionTest, FindsRedirectionAndPipes) {
  EXPECT_TRUE(UsesRedirection("echo hi > out.txt"));
  EXPECT_TRUE(UsesRedirection("duke3d <in"));
  EXPECT_TRUE(UsesRedirection("dir|more"));
  EXPECT_FALSE(UsesRedirection("duke3d -map e1l1.map /xgungame.con"));
  EXPECT_FALSE(UsesRedirection("echo 100%"));
}

}  // namespace
}  // namespace doscmd

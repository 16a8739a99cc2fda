/*
 * Pins down how one typed line becomes an answer, or nothing when it has to be typed again.
 */
#include "console/prompt_answer.h"

#include <gtest/gtest.h>

namespace keldomar {
namespace {

TEST(PromptAnswerTest, Rules) {
  struct Case {
    std::string line;
    std::optional<std::string> answer;  // nothing: "Redo from start"
  };
  // An opening quote after leading blanks protects commas and inner blanks up to the closing
  // quote; further text after that voids the line. Quotes later in a line, as in say "hi", are
  // ordinary characters.
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"y", "y"},
      {" Y ", "Y"},
      {"\t\t exit", "exit"},
      {"map\t", "map\t"},  // only blanks are dropped at the end
      {"two words", "two words"},
      {"\"quoted\"", "quoted"},
      {"  \" padded \"  ", " padded "},
      {"\"a,b\"", "a,b"},
      {"\"unclosed, to the end", "unclosed, to the end"},
      {"\"closed\" more", std::nullopt},
      {"a,b", std::nullopt},
      {",", std::nullopt},
      {"e1l1.map,", std::nullopt},
      {"say \"hi\"", "say \"hi\""},
      {"\"\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line: [" + c.line + "]");
    EXPECT_EQ(ParsePromptAnswer(c.line), c.answer);
  }
}

TEST(PromptAnswerTest, LongestLineIsKeptWhole) {
  const std::string line(kPromptLineLimit, 'm');
  EXPECT_EQ(ParsePromptAnswer(line), line);
}

}  // namespace
}  // namespace keldomar

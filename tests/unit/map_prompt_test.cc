// The map dialogue on a real console: go-back words, listings, refusals and display modes.

#include "launch/map_prompt.h"

#include <gtest/gtest.h>

#include "launch/command_lines.h"
#include "support/console_rig.h"
#include "support/screen_text.h"

namespace keldomar {
namespace {

using tests::Lines;
using tests::RowText;

constexpr char kHint[] = "Type 'EXIT' to go back, '?' to view maps";
// The trailing blank is part of the prompt, so a typed answer is expected directly after this text
// on the same row.
constexpr char kPrompt[] = "What map do you want to use ? ";

struct MapPromptTest : tests::ConsoleTest {
  // All keys are queued before the call, because AskForMap keeps asking until it has a name or a
  // go-back word. Keys for later passes must therefore be in the same string.
  MapChoice Ask(const std::string& keys, bool text_mode_each_pass = false) {
    terminal.Type(keys);
    return AskForMap(console, text_mode_each_pass, kPatchedMapNameLimit);
  }
};

TEST_F(MapPromptTest, AnswersCompareExactly) {
  struct Case {
    std::string keys;
    bool go_back;
    std::string name;
  };
  // Three spellings go back: EXIT, exit and Exit; eXIT is taken as a map name. Outer blanks and
  // enclosing quotes are gone before the comparison, the case of a name is kept, and an empty
  // answer is a valid choice with an empty name.
  const Case cases[] = {
      {"EXIT\r", true, ""},
      {"exit\r", true, ""},
      {"Exit\r", true, ""},
      {"  Exit  \r", true, ""},
      {"eXIT\r", false, "eXIT"},
      {"EXITS\r", false, "EXITS"},
      {"EXI\r", false, "EXI"},
      {"??\r", false, "??"},
      {"?a\r", false, "?a"},
      {"\r", false, ""},
      {"  E1L1.Map  \r", false, "E1L1.Map"},
      {"\"maps\\x.map\"\r", false, "maps\\x.map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new rig for each case keeps unread keys, screen contents and recorded commands from
    // reaching the next one.
    tests::ConsoleRig rig;
    rig.terminal.Type(c.keys);
    const MapChoice choice = AskForMap(rig.console, false, kPatchedMapNameLimit);
    EXPECT_EQ(choice.go_back(), c.go_back);
    EXPECT_EQ(choice.name(), c.name);
    EXPECT_EQ(rig.runner.lines(), Lines{});
  }
}

TEST_F(MapPromptTest, QuestionMarkListsTheMapsEachTime) {
  // Five question marks, one of them between blanks, give five listings within a single call; EXIT
  // then ends it.
  const MapChoice choice = Ask("?\r?\r ? \r?\r?\rEXIT\r");
  EXPECT_TRUE(choice.go_back());
  EXPECT_EQ(runner.lines(), Lines(5, std::string(MapListCommand)));
}

TEST_F(MapPromptTest, ListingStaysOnScreenWhenEachPassSetsTextMode) {
  console.SetDisplayMode(9);
  terminal.set_interactive(true);
  terminal.set_cursor_after_command(6, 1);  // below the listing the command printed
  // The first pass really changes mode 9 to text mode and blanks the screen. The second finds text
  // mode already set, which changes nothing, so the old rows survive and the new hint starts at
  // row 6, where the command left the cursor.
  const MapChoice choice = Ask("?\re1l1\r", true);
  EXPECT_EQ(choice.name(), "e1l1");
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.mode(), kTextMode);
  // Rows 1 and 2 would have been blanked by a second mode change.
  EXPECT_EQ(RowText(screen, 1), kHint);
  EXPECT_EQ(RowText(screen, 2), std::string(kPrompt) + "?");
  EXPECT_EQ(RowText(screen, 6), kHint);
  EXPECT_EQ(RowText(screen, 7), std::string(kPrompt) + "e1l1");
}

TEST_F(MapPromptTest, GoBackOnTheFirstPassStillLeavesTextMode) {
  console.SetDisplayMode(9);
  // The switch to text mode belongs to the pass, not to a map being chosen, so the caller finds
  // text mode even after an immediate EXIT.
  EXPECT_TRUE(Ask("EXIT\r", true).go_back());
  EXPECT_EQ(console.screen().mode(), kTextMode);
}

TEST_F(MapPromptTest, WithoutTextModeEachPassTheModeIsNeverTouched) {
  console.SetDisplayMode(9);
  // A real mode change would reset the colour, so a colour of 6 that survives two passes shows
  // that the mode was not switched away and back.
  console.SetForeground(6);
  EXPECT_TRUE(Ask("?\rexit\r", false).go_back());
  EXPECT_EQ(console.screen().mode(), 9);
  EXPECT_EQ(console.screen().foreground(), 6);
}

TEST_F(MapPromptTest, RefusedNameShowsWhyAndStartsANewPass) {
  // The refused name uses up rows 1 to 3, and the new pass repeats the hint on row 4 before asking
  // again.
  const MapChoice choice = Ask("a>b\rok\r");
  EXPECT_EQ(choice.name(), "ok");
  EXPECT_EQ(runner.lines(), Lines{});
  const Screen& screen = console.screen();
  EXPECT_EQ(RowText(screen, 1), kHint);
  EXPECT_EQ(RowText(screen, 2), std::string(kPrompt) + "a>b");
  EXPECT_EQ(RowText(screen, 3), "Map name cannot contain the character >");
  EXPECT_EQ(RowText(screen, 4), kHint);
  EXPECT_EQ(RowText(screen, 5), std::string(kPrompt) + "ok");
}

TEST_F(MapPromptTest, LengthLimitIsTheCallersLine) {
  // 99 characters lie between the two limits: within 112 for the plain line, over 98 for the
  // patched one.
  const std::string name(99, 'm');
  terminal.Type(name + "\r");
  EXPECT_EQ(AskForMap(console, false, kPlainMapNameLimit).name(), name);
  // The refusal starts another pass, so EXIT has to be queued behind the name to end the call.
  terminal.Type(name + "\rEXIT\r");
  EXPECT_TRUE(AskForMap(console, false, kPatchedMapNameLimit).go_back());
}

TEST_F(MapPromptTest, RedoFromStartDoesNotRepeatTheHint) {
  // An unquoted comma fails while the answer is being read, before the name check, so the row
  // shows the redo message and not a refused character. Only the question is asked again, which
  // puts ok on row 4 without a second hint.
  EXPECT_EQ(Ask("a,b\rok\r").name(), "ok");
  const Screen& screen = console.screen();
  EXPECT_EQ(RowText(screen, 1), kHint);
  EXPECT_EQ(RowText(screen, 3), "Redo from start");
  EXPECT_EQ(RowText(screen, 4), std::string(kPrompt) + "ok");
}

}  // namespace
}  // namespace keldomar

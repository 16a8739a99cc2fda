// Menu item 6 in the real keldomar: the help page as the terminal shows it, in both modes.

#include <string>
#include <vector>

#include "action_steps.h"
#include "gtest/gtest.h"
#include "support/expected_pages.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

TEST(HelpPageTest, RowsOneTo22ThenThePauseInModes9And0) {
  for (int mode : {9, 0}) {
    SCOPED_TRACE(mode);
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    if (mode == 0) {
      // Item 3 answered with a word it ignores leaves text mode.
      ASSERT_TRUE(ChooseItem(session, 3));
      ASSERT_TRUE(Answer(session, kUseMapPrompt, "x"));
    }
    ASSERT_TRUE(ChooseItem(session, 6));
    ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kPauseText); })) << session.Dump();
    EXPECT_EQ(session.cursor_row(), 23) << session.Dump();
    for (int row = 1; row <= 22; ++row) {
      SCOPED_TRACE(row);
      const ExpectedPageLine& line = kExpectedHelpPage[row - 1];
      // Lines that set no colour keep the 7 that the menu leaves.
      const int colour = line.colour == kColourCarriedOn ? 7 : line.colour;
      std::string shown(line.text);
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(session.RowText(row), shown);
      for (int col = 1; col <= static_cast<int>(line.text.size()); ++col) {
        if (session.Cell(row, col).blank()) continue;
        EXPECT_EQ(session.Cell(row, col).fg, AnsiForDos(colour)) << "column " << col;
      }
    }
    session.Type(" ");
    ASSERT_TRUE(BackAtMenu(session, mode));
    EXPECT_EQ(game.CommandLines(), std::vector<std::string>{"pause"});
  }
}

}  // namespace
}  // namespace keldomar::tests

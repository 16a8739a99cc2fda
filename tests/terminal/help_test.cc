// Menu item 6 in the real keldomar: the help page as the terminal shows it, in both modes.

#include <string>
#include <vector>

#include "action_steps.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::testing {
namespace {

struct PageLine {
  int colour;
  std::string_view text;
};

// Lines 1 to 7 set no colour: they keep the 7 that the menu leaves.
constexpr PageLine kPage[] = {
    {7, "                         Keldomar Patch version 2"},
    {7, "                      For Atomic Edition v1.4 / v1.5"},
    {7, "                          Made by KELDOMAR crew"},
    {7, " "},
    {7, " To help you launch Duke3D with this patch. Here is a summary of the"},
    {7, " Main Menu Otions:"},
    {7, " "},
    {4, " Launch KELDOMAR without map"},
    {7, "       Runs this patch directly without loading a user map"},
    {4, " Select MAP file to use"},
    {7, "       Lets you pick a MAP to run this patch with"},
    {4, " Launch without using KELDOMAR"},
    {7, "       Launch Duke3D without using the patch"},
    {4, " Create batch file to launch from later"},
    {7, "       Outputs command line options to RUNIT.BAT to run later"},
    {4, " Back up ART files"},
    {7, "       Since this patch uses new art, you may want to create backups"},
    {7, "       of the files that may be overwritten."},
    {4, " See help"},
    {7, "       View this screen"},
    {4, " Exit"},
    {7, "       Exit the program"},
};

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
      const PageLine& line = kPage[row - 1];
      std::string shown(line.text);
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(session.RowText(row), shown);
      for (int col = 1; col <= static_cast<int>(line.text.size()); ++col) {
        if (session.Cell(row, col).blank()) continue;
        EXPECT_EQ(session.Cell(row, col).fg, AnsiForDos(line.colour)) << "column " << col;
      }
    }
    session.Type(" ");
    ASSERT_TRUE(BackAtMenu(session, mode));
    EXPECT_EQ(game.CommandLines(), std::vector<std::string>{"pause"});
  }
}

}  // namespace
}  // namespace keldomar::testing

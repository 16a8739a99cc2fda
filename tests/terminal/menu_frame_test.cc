// The title frame and main menu of the real keldomar, read cell by cell off the terminal.

#include <string>

#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

TEST(MenuFrameTest, FrameAndMenuStandExactlyOnTerminalsOfUsableSizes) {
  struct Case {
    int rows;
    int cols;
  };
  // 80 x 24 serves as the program never writes row 25; a larger terminal shows the DOS
  // screen in its top-left corner.
  for (const Case& c : {Case{25, 80}, Case{24, 80}, Case{30, 100}}) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    GameFolder game;
    PtyOptions options = game.KeldomarOptions();
    options.rows = c.rows;
    options.cols = c.cols;
    PtySession session(options);
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    ExpectFrameAndMenu(session);
    EXPECT_FALSE(session.cursor_visible()) << "cursor shown in mode 9";
    EXPECT_TRUE(session.alt_screen()) << "drawn on the alternate screen";
  }
}

TEST(MenuFrameTest, FrameIsTheSameInTextModeWithTheCursorShown) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  // Item 2's map question switches to text mode 0; going back leaves it in force.
  session.Type(kDown);
  ASSERT_TRUE(WaitForMenu(session, 2)) << session.Dump();
  session.Type(kEnter);
  ASSERT_TRUE(session.WaitForText("What map do you want to use ? ")) << session.Dump();
  session.Type("exit" + std::string(kEnter));
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  ExpectFrameAndMenu(session);
  EXPECT_TRUE(session.cursor_visible()) << "cursor hidden in mode 0";
  EXPECT_EQ(session.cursor_row(), 14);
  EXPECT_EQ(session.cursor_col(), 1);

  // A no to the exit question brings mode 9 back, whatever mode was in force before.
  session.Type(kUp);
  ASSERT_TRUE(WaitForMenu(session, 7)) << session.Dump();
  session.Type(kEnter);
  ASSERT_TRUE(WaitForExitPrompt(session)) << session.Dump();
  session.Type("n" + std::string(kEnter));
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  ExpectFrameAndMenu(session);
  EXPECT_FALSE(session.cursor_visible()) << "cursor shown in mode 9";
}

TEST(MenuFrameTest, FillerAndTextsLeaveTheRightBorderInColumn77) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  for (int row = 2; row <= 21; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(session.Cell(row, 1).code, BoxChar(186));
    EXPECT_EQ(session.Cell(row, 77).code, BoxChar(186));
    EXPECT_TRUE(session.Cell(row, 78).blank());
  }
  // The banner touches both borders.
  EXPECT_EQ(session.Cell(5, 2).text, "*");
  EXPECT_EQ(session.Cell(5, 76).text, "*");
  EXPECT_EQ(session.Cell(1, 1).code, BoxChar(201));
  EXPECT_EQ(session.Cell(1, 2).code, BoxChar(205));
  EXPECT_EQ(session.Cell(1, 77).code, BoxChar(187));
  EXPECT_EQ(session.Cell(22, 1).code, BoxChar(200));
  EXPECT_EQ(session.Cell(22, 76).code, BoxChar(205));
  EXPECT_EQ(session.Cell(22, 77).code, BoxChar(188));
}

}  // namespace
}  // namespace keldomar::tests

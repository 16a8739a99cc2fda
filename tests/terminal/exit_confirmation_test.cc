// Menu item 7 of the real keldomar: the exit question and what each answer does.

#include <string>

#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

TEST(ExitConfirmationTest, AsksAtRow12InRedOnABlankScreenWithTheCursorHidden) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_NO_FATAL_FAILURE(OpenExitPrompt(session));
  for (int row = 1; row <= 25; ++row) {
    if (row != 12) {
      EXPECT_EQ(session.RowText(row), "") << "row " << row << "\n" << session.Dump();
    }
  }
  for (int col = 22; col <= 58; ++col) {
    SCOPED_TRACE("column " + std::to_string(col));
    ScreenCell cell = session.Cell(12, col);
    // A blank shows the same whether or not it was written again.
    if (kExitPrompt[col - 22] == ' ') {
      EXPECT_TRUE(cell.blank()) << cell.text;
    } else {
      EXPECT_EQ(cell.text, std::string(1, kExitPrompt[col - 22]));
    }
    if (!cell.blank()) {
      EXPECT_EQ(cell.fg, AnsiForDos(4));
    }
    EXPECT_EQ(cell.bg, AnsiForDos(0));
  }
  EXPECT_EQ(session.Cell(12, 57).text, "?");
  EXPECT_EQ(session.cursor_row(), 12);
  EXPECT_EQ(session.cursor_col(), 59);
  EXPECT_FALSE(session.cursor_visible()) << "cursor shown in graphics mode 8";

  session.Type("y");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Cell(12, 59).text == "y"; }))
      << "the answer is echoed from column 59\n"
      << session.Dump();
  EXPECT_EQ(session.Cell(12, 59).fg, AnsiForDos(4));
  session.Type(kEnter);
  EXPECT_EQ(session.WaitExit(), 0);
  ExpectTerminalRestored(session);
}

TEST(ExitConfirmationTest, OnlyYAndCapitalYEndTheProgram) {
  struct Case {
    const char* answer;
    bool ends;
  };
  // Blanks around the answer are dropped before it is compared; nothing else is.
  const Case cases[] = {
      {"y", true},  {"Y", true}, {" Y ", true}, {"\ty", true},  {"yes", false}, {"n", false},
      {"N", false}, {"", false}, {"Yy", false}, {"YES", false}, {"y.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    ASSERT_NO_FATAL_FAILURE(OpenExitPrompt(session));
    session.Type(std::string(c.answer) + std::string(kEnter));
    if (c.ends) {
      EXPECT_EQ(session.WaitExit(), 0) << session.Dump();
      ExpectTerminalRestored(session);
      continue;
    }
    // Back to the menu, drawn afresh in mode 9 with item 1 highlighted.
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    ExpectFrameAndMenu(session);
    EXPECT_FALSE(session.cursor_visible()) << "cursor shown in mode 9";
    EXPECT_FALSE(session.exited());
  }
}

TEST(ExitConfirmationTest, MenuComesBackTheSameAfterEveryNo) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  for (int pass = 1; pass <= 5; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    ASSERT_NO_FATAL_FAILURE(OpenExitPrompt(session));
    session.Type("n" + std::string(kEnter));
  }
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  ExpectFrameAndMenu(session);
  EXPECT_FALSE(session.cursor_visible()) << "cursor shown in mode 9";
  // The menu keeps working after the passes, and the last yes still ends it.
  ASSERT_NO_FATAL_FAILURE(OpenExitPrompt(session));
  session.Type("Y" + std::string(kEnter));
  EXPECT_EQ(session.WaitExit(), 0);
  ExpectTerminalRestored(session);
}

}  // namespace
}  // namespace keldomar::tests

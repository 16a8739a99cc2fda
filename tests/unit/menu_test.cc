// The title frame, the main menu and the exit confirmation on the screen model.

#include <gtest/gtest.h>

#include "info/exit_confirmation.h"
#include "menu/main_menu.h"
#include "menu/title_frame.h"
#include "support/console_rig.h"
#include "support/screen_text.h"

namespace keldomar {
namespace {

using tests::CellsText;
using tests::ConsoleRig;
using tests::RowText;

using TitleFrameTest = tests::ConsoleTest;

TEST_F(TitleFrameTest, DrawsTheBoxTextsAndColours) {
  console.SetDisplayMode(9);
  DrawTitleFrame(console);
  const Screen& screen = console.screen();
  // The frame is 77 columns wide: two corners and 75 double-line cells between them. Columns 78 to
  // 80 stay blank.
  EXPECT_EQ(CellsText(screen, 1, 1, 77), "\xC9" + std::string(75, '\xCD') + "\xBB");
  EXPECT_EQ(CellsText(screen, 22, 1, 77), "\xC8" + std::string(75, '\xCD') + "\xBC");
  for (int row = 2; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.At(row, 1).ch, 0xBA);
    EXPECT_EQ(screen.At(row, 77).ch, 0xBA);
    EXPECT_EQ(CellsText(screen, row, 78, 80), "   ");
  }
  // The inside of row 4 holds characters of code 0, not blanks. They look empty but are different
  // cells, so the comparison needs a string of zero bytes.
  EXPECT_EQ(CellsText(screen, 4, 2, 76), std::string(75, '\0'));
  // 30 blanks and the 15 characters of the title fill columns 2 to 46; the zero cells go on from
  // column 47.
  EXPECT_EQ(CellsText(screen, 2, 2, 46), std::string(30, ' ') + "KELDOMAR PATCH ");
  EXPECT_EQ(screen.At(2, 47).ch, 0);
  EXPECT_EQ(screen.At(2, 2).fg, 2);
  EXPECT_EQ(CellsText(screen, 3, 2, 51), kAuthorCreditLine);
  EXPECT_EQ(kAuthorCreditLine.size(), 50u);
  // The credit line fills columns 2 to 51. Index 27 is column 29, so the colour is sampled one
  // cell after the first visible character.
  EXPECT_EQ(kAuthorCreditLine.find_first_not_of(' '), 27u);
  EXPECT_EQ(screen.At(3, 30).fg, 4);
  EXPECT_EQ(CellsText(screen, 5, 2, 76), std::string(33, '*') + "MAIN MENU" + std::string(33, '*'));
  EXPECT_EQ(screen.At(5, 2).fg, 7);
  for (int row = 23; row <= 25; ++row) EXPECT_EQ(RowText(screen, row), "");
  // The cursor is left where the first menu item belongs: row 7, just inside the left border.
  EXPECT_EQ(screen.row(), 7);
  EXPECT_EQ(screen.col(), 2);
  EXPECT_EQ(screen.foreground(), 7);
}

using MainMenuTest = tests::ConsoleTest;

TEST_F(MainMenuTest, KeysMoveTheHighlightWithWrapAround) {
  struct Case {
    const char* name;
    std::string keys;
    int chosen;
  };
  // The highlight starts on item 1 of 7. Seven downs go through 7 and back to 1; two ups and a
  // down go 1, 7, 6, 7. Capital H and P act as up and down. In the last case a lone Escape stands
  // before Enter and must not swallow it.
  const Case cases[] = {
      {"enter", "\r", 1},
      {"down", "\x1b[B\r", 2},
      {"up wraps to 7", "\x1b[A\r", 7},
      {"ss3 up", "\x1bOA\r", 7},
      {"capital H", "H\r", 7},
      {"capital P twice", "PP\r", 3},
      {"down wraps to 1", "PPPPPPP\r", 1},
      {"up then down", "\x1b[A\x1b[A\x1b[B\r", 7},
      {"small h and p do nothing", "hp\r", 1},
      {"other keys do nothing", "x5\x1b[D\x1b[C\x1b\r", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleRig rig;
    rig.terminal.Type(c.keys);
    EXPECT_EQ(RunMainMenu(rig.console), c.chosen);
    const Screen& screen = rig.console.screen();
    for (int item = 1; item <= kMenuItemCount; ++item) {
      // Item n stands on row 6 + n with its text starting at column 2, while kMenuItems counts
      // from 0. The colour is read at the first visible letter: 6 for the highlighted item, 7 for
      // the others.
      EXPECT_EQ(screen.At(6 + item, 2 + kMenuItems[item - 1].text.find_first_not_of(' ')).fg,
                item == c.chosen ? 6 : 7);
    }
    EXPECT_EQ(screen.row(), 14);
    EXPECT_EQ(screen.col(), 1);
    // The colour left behind is that of item 7, the bottom one, so it is 6 just when EXIT is the
    // choice.
    EXPECT_EQ(screen.foreground(), c.chosen == 7 ? 6 : 7);
  }
}

TEST_F(MainMenuTest, ItemTextsStandOnTheirRows) {
  terminal.Type("\r");
  RunMainMenu(console);
  // The first blank in these expected rows is column 1, which lies outside the item text.
  EXPECT_EQ(RowText(console.screen(), 7),
            " " + std::string(24, ' ') + "Launch KELDOMAR without MAP");
  EXPECT_EQ(RowText(console.screen(), 10),
            " " + std::string(19, ' ') + "Create batch file to launch from later");
  EXPECT_EQ(RowText(console.screen(), 13), " " + std::string(35, ' ') + "EXIT");
}

using ConfirmExitTest = tests::ConsoleTest;

TEST_F(ConfirmExitTest, YesEndsInTextMode) {
  for (const char* keys : {"y\r", " Y \r"}) {
    SCOPED_TRACE(keys);
    ConsoleRig rig;
    rig.console.SetDisplayMode(9);
    rig.terminal.Type(keys);
    // ConfirmExit reports a yes by throwing ProgramEnd. Catching it here lets the test look at the
    // reason and then at the screen; FAIL covers a normal return and leaves the test at once.
    try {
      ConfirmExit(rig.console);
      FAIL() << "did not end";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, ProgramEnd::Reason::kEndProgram);
    }
    EXPECT_EQ(rig.console.screen().mode(), 0);
    EXPECT_EQ(RowText(rig.console.screen(), 12), "");
  }
}

TEST_F(ConfirmExitTest, AnythingElseReturnsInMode9) {
  // The whole answer is compared, so yes does not count as y, and an empty answer means no.
  for (const char* keys : {"n\r", "\r", "yes\r", "N\r"}) {
    SCOPED_TRACE(keys);
    ConsoleRig rig;
    rig.console.SetDisplayMode(0);
    rig.terminal.Type(keys);
    ConfirmExit(rig.console);
    const Screen& screen = rig.console.screen();
    // The question is shown in mode 8, so coming back to mode 9 is a real change: it wipes row 12,
    // homes the cursor and sets colour 15.
    EXPECT_EQ(screen.mode(), 9);
    EXPECT_EQ(screen.foreground(), 15);
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.col(), 1);
    EXPECT_EQ(RowText(screen, 12), "");
  }
}

TEST_F(ConfirmExitTest, QuestionStandsAtRow12Column22InRed) {
  // Input ends before Enter, so the screen is seen as the answer is being typed.
  console.SetDisplayMode(9);
  terminal.Type("q");
  // Running out of input also throws ProgramEnd, but here the question is left standing in mode 8.
  EXPECT_THROW(ConfirmExit(console), ProgramEnd);
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.mode(), 8);
  // The question with its trailing blank takes 37 cells, columns 22 to 58, so the typed q lands in
  // column 59, in the same red.
  EXPECT_EQ(CellsText(screen, 12, 22, 59), "Are you sure you want to exit (Y/N)? q");
  EXPECT_EQ(screen.At(12, 22).fg, 4);
  EXPECT_EQ(screen.At(12, 59).fg, 4);
}

}  // namespace
}  // namespace keldomar

/*
 * Drives the Screen model of 80 by 25 cells through printing, mode changes and returns from
 * commands, then reads back cells, cursor and colour. Rows 1 to 24 scroll in text mode, while row
 * 25 stands apart. A Screen also queues operations for whoever draws it; TakeOps hands them over
 * and empties the queue, so tests call it just before the step they measure. After a command,
 * cells count as unknown until something is written or blanked there.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"

namespace keldomar {
namespace {

using tests::RowText;

TEST(ScreenTest, PrintLineEndsAtColumnOneOfTheNextRowWithoutErasing) {
  Screen screen;
  screen.PrintLine("abcdef");
  screen.MoveCursor(1, 1);
  screen.PrintLine("XY");
  EXPECT_EQ(RowText(screen, 1), "XYcdef");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.col(), 1);
}

TEST(ScreenTest, CodeZeroTakesACellAndAdvances) {
  Screen screen;
  // The explicit length keeps the zero byte and the b, which a plain literal would lose.
  screen.PrintText(std::string("a\0b", 3));
  EXPECT_EQ(screen.At(1, 2).ch, 0);
  EXPECT_EQ(screen.At(1, 3).ch, 'b');
  EXPECT_EQ(screen.col(), 4);
}

TEST(ScreenTest, TextTooLongForTheRestOfTheRowStartsOnTheNextRow) {
  Screen screen;
  // Columns 75 to 80 are six cells. The seven characters are not split: all of them move to row 4,
  // and column 75 stays blank.
  screen.MoveCursor(3, 75);
  screen.PrintText("1234567");  // 7 characters, 6 cells left
  EXPECT_EQ(screen.At(3, 75).ch, ' ');
  EXPECT_EQ(RowText(screen, 4), "1234567");
}

TEST(ScreenTest, TextLongerThanARowWrapsFromColumnOne) {
  Screen screen;
  // No row could hold 85 characters, so this text does split, 80 and 5.
  screen.PrintText(std::string(85, 'x'));
  EXPECT_EQ(RowText(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(RowText(screen, 2), std::string(5, 'x'));
}

TEST(ScreenTest, ALineOfExactlyEightyCharactersEndsOnTheNextRow) {
  Screen screen;
  // The full row and the line end together advance one row, not two; otherwise a full-width line
  // would leave an empty row behind it.
  screen.PrintLine(std::string(80, 'x'));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.col(), 1);
  EXPECT_EQ(RowText(screen, 2), "");
}

TEST(ScreenTest, PrintingPastRow24ScrollsRowsOneTo24AndKeepsRow25) {
  Screen screen;
  screen.AfterCommand(25, 1);  // a command wrote row 25; output goes on at row 24
  screen.MoveCursor(1, 1);
  screen.PrintLine("first");
  screen.MoveCursor(24, 1);
  // The text is written on row 24 and its line end forces the scroll, so it is found on row 23
  // with the cursor still on row 24.
  screen.PrintLine("last");
  EXPECT_EQ(RowText(screen, 23), "last");
  EXPECT_EQ(RowText(screen, 24), "");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 1);
  // "first" scrolled off the top.
  EXPECT_EQ(RowText(screen, 1), "");
}

TEST(ScreenTest, ClearInTextModeKeepsRow25) {
  Screen screen;
  screen.MoveCursor(24, 1);
  screen.PrintText("x");
  // This makes the cells unknown, so the checks can tell rows that Clear blanked from row 25,
  // which it must leave unknown.
  screen.AfterCommand(25, 5);
  screen.Clear();
  EXPECT_TRUE(screen.At(24, 1).known);
  EXPECT_EQ(screen.At(24, 1).ch, ' ');
  // Row 25 is left to whatever the command put there.
  EXPECT_FALSE(screen.At(25, 1).known);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 1);
}

TEST(ScreenTest, ClearInGraphicsModeBlanksEveryRow) {
  Screen screen;
  screen.SetMode(9);
  screen.AfterCommand(3, 1);
  screen.Clear();
  EXPECT_TRUE(screen.At(25, 80).known);
  auto ops = screen.TakeOps();
  ASSERT_FALSE(ops.empty());
  // The erase has to be the last operation, after those queued by the mode change and the command.
  EXPECT_EQ(ops.back().kind, ScreenOp::Kind::kEraseAll);
}

TEST(ScreenTest, ModeChangeResetsColourAndCursorButTheSameModeChangesNothing) {
  struct Case {
    int mode;
    int colour;
  };
  for (Case c : {Case{8, 15}, Case{9, 15}, Case{0, 7}}) {
    SCOPED_TRACE(c.mode);
    Screen screen;
    // A new Screen is already in mode 0, so this case must first leave it for SetMode(0) to be a
    // real change.
    if (c.mode == 0) screen.SetMode(9);
    screen.SetForeground(4);
    screen.MoveCursor(5, 5);
    screen.PrintText("abc");
    EXPECT_TRUE(screen.SetMode(c.mode));
    EXPECT_EQ(screen.foreground(), c.colour);
    EXPECT_EQ(RowText(screen, 5), "");
    EXPECT_EQ(screen.row(), 1);
    screen.PrintText("kept");
    screen.SetForeground(2);
    // Drops what the first change and the printing queued, so the empty queue below speaks for the
    // repeated SetMode alone.
    screen.TakeOps();
    EXPECT_FALSE(screen.SetMode(c.mode));
    EXPECT_EQ(RowText(screen, 1), "kept");
    EXPECT_EQ(screen.foreground(), 2);
    EXPECT_TRUE(screen.TakeOps().empty());
  }
}

TEST(ScreenTest, TextModeSetTwiceKeepsACommandsListing) {
  Screen screen;
  screen.SetMode(9);
  screen.SetMode(0);
  screen.AfterCommand(10, 1);  // the listing filled rows 1 to 9
  screen.TakeOps();
  // Were this treated as a change, it would blank the listing and send the cursor from row 10 to
  // row 1.
  screen.SetMode(0);
  EXPECT_TRUE(screen.TakeOps().empty());
  EXPECT_FALSE(screen.At(5, 1).known);
  EXPECT_EQ(screen.row(), 10);
}

TEST(ScreenTest, AfterCommandOnRow25ScrollsAndGoesOnAtRow24) {
  Screen screen;
  screen.PrintLine("top");
  screen.AfterCommand(25, 31);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 1);
  auto ops = screen.TakeOps();
  // The order matters to whoever draws: the old cells are forgotten first, then rows 1 to 24 move
  // up to make room at row 24.
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, ScreenOp::Kind::kForget);
  EXPECT_EQ(ops[1].kind, ScreenOp::Kind::kScrollTextRows);
}

}  // namespace
}  // namespace keldomar

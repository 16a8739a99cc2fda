/*
 * Plays the renderer's escape sequences onto an in-memory grid of console cells and compares the
 * grid with the screen model that the frames were made from. A test changes the model, renders,
 * and then looks at the cells; text fed straight to the cells stands for output that the model
 * knows nothing of. The model counts rows and columns from 1, the cells from 0. The last tests use
 * cells of their own to check split input, cursor queries and the tracking of changed rows.
 */
#include "console/vt_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "console/renderer.h"
#include "console/screen.h"
#include "dosfs/text_codec.h"

namespace keldomar {
namespace {

// The console's colour bits for a DOS foreground on black.
std::uint16_t OnBlack(int colour) {
  // The low four bits of a console attribute are the foreground and the next four the background,
  // so colour 14 on black is simply 0x0E.
  return static_cast<std::uint16_t>(colour);
}

// The renderer's output played onto console cells, as the cell-by-cell Windows console
// draws it; every check compares with what the screen model holds.
class VtCellsTest : public ::testing::Test {
 protected:
  // The enter sequence goes in before any frame, so that each test starts from a console opened as
  // the program opens it.
  VtCellsTest() { cells.Feed(Renderer::EnterSequence()); }

  // The renderer and the cells both keep their state between calls, so a second call tests the
  // change from one frame to the next, not a fresh picture.
  void Render() { cells.Feed(renderer.Render(screen)); }

  // Every cell the model knows, on rows 1 to `last_row`, shows its character and colour.
  void ExpectCellsMatchModel(int last_row = kScreenRows) {
    for (int row = 1; row <= last_row; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        const Cell& want = screen.At(row, col);
        // The console may hold anything where the model has no knowledge, so such a cell proves
        // nothing either way.
        if (!want.known) continue;
        const ConsoleCell& got = cells.At(row - 1, col - 1);
        SCOPED_TRACE("row " + std::to_string(row) + " col " + std::to_string(col));
        // Character 0 is drawn as a blank, which converts back to 32 and not to 0.
        const std::uint8_t shown = want.ch == 0 ? ' ' : want.ch;
        EXPECT_EQ(dosfs::UnicodeToCp437(got.ch), std::optional<std::uint8_t>(shown));
        EXPECT_EQ(got.attributes & 0x0F, want.fg);
        EXPECT_EQ(got.attributes & 0xF0, 0) << "background not black";
      }
    }
  }

  Screen screen;
  Renderer renderer;
  VtCells cells{kScreenRows, kScreenCols};
};

TEST_F(VtCellsTest, FrameShowsBoxCharactersInTheirColours) {
  screen.SetForeground(7);
  screen.MoveCursor(1, 1);
  screen.PrintText("\xC9\xCD\xBB");  // double-line corner, horizontal, corner
  screen.SetForeground(2);
  screen.MoveCursor(2, 2);
  screen.PrintText("KELDOMAR");
  screen.SetForeground(14);
  // The last column of the last text row: had writing here scrolled the text, the box corner would
  // no longer be at cell (0, 0).
  screen.MoveCursor(24, 80);
  screen.PrintText("!");
  Render();
  EXPECT_EQ(cells.At(0, 0), (ConsoleCell{u'\u2554', OnBlack(7)}));
  EXPECT_EQ(cells.At(0, 1), (ConsoleCell{u'\u2550', OnBlack(7)}));
  EXPECT_EQ(cells.At(0, 2), (ConsoleCell{u'\u2557', OnBlack(7)}));
  EXPECT_EQ(cells.At(1, 1), (ConsoleCell{u'K', OnBlack(2)}));
  EXPECT_EQ(cells.At(23, 79), (ConsoleCell{u'!', OnBlack(14)}));
  ExpectCellsMatchModel();
}

TEST_F(VtCellsTest, ScrollingMovesTextRowsAndKeepsRow25) {
  screen.MoveCursor(1, 1);
  screen.PrintLine("first");
  screen.MoveCursor(24, 1);
  screen.PrintText("last");
  Render();
  cells.Feed("\x1b[25;1HCMD");  // a command's text on row 25, which the program never writes
  screen.PrintLine("");         // past row 24: rows 1 to 24 scroll up
  Render();
  EXPECT_EQ(cells.At(0, 0).ch, u' ');
  // "last" was on row 24 and is now on row 23, which is index 22; "first" has left the top, and
  // row 24 is blank.
  EXPECT_EQ(cells.At(22, 0).ch, u'l');
  EXPECT_EQ(cells.At(23, 0).ch, u' ');
  EXPECT_EQ(cells.At(24, 0).ch, u'C');
  // Row 25 is left out because its text never passed through the model.
  ExpectCellsMatchModel(kLastTextRow);
}

TEST_F(VtCellsTest, TextModeClearKeepsRow25AndCursorFollowsMode) {
  cells.Feed("\x1b[25;1HCMD");
  screen.MoveCursor(3, 3);
  screen.PrintText("x");
  Render();
  screen.Clear();  // mode 0: rows 1 to 24 only
  Render();
  EXPECT_EQ(cells.At(2, 2).ch, u' ');
  EXPECT_EQ(cells.At(24, 0).ch, u'C');
  EXPECT_TRUE(cells.cursor_visible());
  EXPECT_EQ(cells.cursor_row(), screen.row() - 1);
  EXPECT_EQ(cells.cursor_col(), screen.col() - 1);

  screen.SetMode(9);  // graphics: the whole screen blanked, no cursor shown
  Render();
  EXPECT_EQ(cells.At(24, 0).ch, u' ');
  EXPECT_FALSE(cells.cursor_visible());
}

// Mode 9 hides the cursor, so the hand-over itself has to show it again for the command. Row 14,
// column 1 of the model is cell (13, 0).
TEST_F(VtCellsTest, HandOverLeavesCursorShownAndCommandColourSet) {
  screen.SetMode(9);
  screen.SetForeground(6);
  screen.MoveCursor(14, 1);
  Render();
  cells.Feed(renderer.HandOver(screen));
  EXPECT_TRUE(cells.cursor_visible());
  EXPECT_EQ(cells.attributes(), OnBlack(6));
  EXPECT_EQ(cells.cursor_row(), 13);
  EXPECT_EQ(cells.cursor_col(), 0);
}

TEST_F(VtCellsTest, SplitWritesGiveTheSameCellsAndQueriesAreCounted) {
  screen.SetForeground(4);
  screen.MoveCursor(5, 10);
  screen.PrintText("\x82t\xE9");  // é, t, theta: two- and three-byte UTF-8 on the wire
  const std::string frame = renderer.Render(screen) + std::string(Renderer::CursorQuery());
  VtCells whole(kScreenRows, kScreenCols);
  whole.Feed(frame);
  VtCells bytewise(kScreenRows, kScreenCols);
  // Every escape sequence and multi-byte character is cut at each possible place, so the parser
  // must carry unfinished input from one Feed to the next.
  for (char byte : frame) bytewise.Feed(std::string(1, byte));
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col)
      ASSERT_EQ(whole.At(row, col), bytewise.At(row, col));
  }
  EXPECT_EQ(whole.At(4, 9), (ConsoleCell{u'\u00E9', OnBlack(4)}));
  EXPECT_EQ(whole.At(4, 11), (ConsoleCell{u'\u0398', OnBlack(4)}));
  // Taking the count also resets it, so that a query is answered once; the second take below gives
  // 0.
  EXPECT_EQ(whole.TakeCursorQueries(), 1);
  EXPECT_EQ(bytewise.TakeCursorQueries(), 1);
  EXPECT_EQ(whole.TakeCursorQueries(), 0);
}

TEST(VtCellsDirty, OnlyChangedRowsAreDirtyAndLoadClearsThem) {
  VtCells cells(kScreenRows, kScreenCols);
  EXPECT_FALSE(cells.TakeDirty());
  cells.Feed("\x1b[3;5Ha\x1b[7;1Hb");
  const auto dirty = cells.TakeDirty();
  ASSERT_TRUE(dirty);
  // The changed rows are one span with both ends included: writing on rows 3 and 7 gives 2 to 6,
  // with the untouched rows between them.
  EXPECT_EQ(dirty->top, 2);
  EXPECT_EQ(dirty->bottom, 6);
  EXPECT_FALSE(cells.TakeDirty());

  // 0x1F has background bits set, so this also shows that Load keeps attributes that the
  // renderer's frames here never use. Loaded cells do not count as changes.
  std::vector<ConsoleCell> shown(kScreenRows * kScreenCols, ConsoleCell{u'z', 0x1F});
  cells.Load(shown, 10, 20);
  EXPECT_FALSE(cells.TakeDirty());
  EXPECT_EQ(cells.At(0, 0), (ConsoleCell{u'z', 0x1F}));
  EXPECT_EQ(cells.cursor_row(), 10);
  EXPECT_EQ(cells.cursor_col(), 20);
}

}  // namespace
}  // namespace keldomar

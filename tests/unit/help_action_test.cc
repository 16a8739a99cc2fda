// Menu item 6 on a real console: the page cell by cell and colour by colour.

#include <gtest/gtest.h>

#include "info/help_page.h"
#include "support/console_rig.h"
#include "support/expected_pages.h"
#include "support/screen_text.h"

namespace keldomar {
namespace {

using tests::CellsText;
using tests::kColourCarriedOn;
using tests::kExpectedHelpPage;
using tests::Lines;
using tests::RowText;

using HelpActionTest = tests::ConsoleTest;

TEST_F(HelpActionTest, PageCellByCellThenThePause) {
  struct Case {
    int mode;
    int colour_in_force;
  };
  // Colour 7 is what the menu leaves; colour 2 shows that lines 1 to 7 set none.
  for (const Case& c : {Case{9, 7}, Case{0, 7}, Case{9, 2}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", colour " +
                 std::to_string(c.colour_in_force));
    tests::ConsoleRig rig;
    rig.terminal.set_interactive(true);
    rig.terminal.set_cursor_after_command(24, 1);  // the pause's message took row 23
    rig.console.SetDisplayMode(c.mode);
    rig.console.MoveCursor(14, 1);
    rig.console.SetForeground(c.colour_in_force);
    ShowHelp(rig.console);
    const Screen& screen = rig.console.screen();
    ASSERT_EQ(std::size(kExpectedHelpPage), 22u);
    for (int row = 1; row <= 22; ++row) {
      SCOPED_TRACE(row);
      const tests::ExpectedPageLine& line = kExpectedHelpPage[row - 1];
      const int width = static_cast<int>(line.text.size());
      EXPECT_EQ(CellsText(screen, row, 1, width), line.text);
      EXPECT_EQ(CellsText(screen, row, width + 1, 80), std::string(80 - width, ' '));
      const int colour = line.colour == kColourCarriedOn ? c.colour_in_force : line.colour;
      for (int col = 1; col <= width; ++col) EXPECT_EQ(screen.At(row, col).fg, colour) << col;
    }
    EXPECT_EQ(RowText(screen, 23), "");
    EXPECT_EQ(rig.runner.lines(), Lines{"pause"});
    EXPECT_EQ(screen.mode(), c.mode);
    EXPECT_EQ(screen.foreground(), 7);
  }
}

}  // namespace
}  // namespace keldomar

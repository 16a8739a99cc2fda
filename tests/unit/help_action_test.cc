// Menu item 6 on a real console: the page cell by cell and colour by colour.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "info/help_page.h"
#include "support/screen_text.h"

namespace keldomar {
namespace {

using testing::CellsText;
using testing::Lines;
using testing::RowText;

constexpr int kCarriedOn = -1;  // no colour set: the colour in force when the page began

struct PageLine {
  int colour;
  std::string text;
};

const PageLine kPage[] = {
    {kCarriedOn, "                         Keldomar Patch version 2"},
    {kCarriedOn, "                      For Atomic Edition v1.4 / v1.5"},
    {kCarriedOn, "                          Made by KELDOMAR crew"},
    {kCarriedOn, " "},
    {kCarriedOn, " To help you launch Duke3D with this patch. Here is a summary of the"},
    {kCarriedOn, " Main Menu Otions:"},
    {kCarriedOn, " "},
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

using HelpActionTest = testing::ActionFixture;

TEST_F(HelpActionTest, PageCellByCellThenThePause) {
  struct Case {
    int mode;
    int colour_in_force;
  };
  // Colour 7 is what the menu leaves; colour 2 shows that lines 1 to 7 set none.
  for (const Case& c : {Case{9, 7}, Case{0, 7}, Case{9, 2}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", colour " +
                 std::to_string(c.colour_in_force));
    testing::FakeTerminal keys;
    testing::RecordingRunner lines;
    Console fresh(keys, lines);
    keys.set_interactive(true);
    keys.set_cursor_after_command(24, 1);  // the pause's message took row 23
    fresh.SetDisplayMode(c.mode);
    fresh.MoveCursor(14, 1);
    fresh.SetForeground(c.colour_in_force);
    ShowHelp(fresh);
    const Screen& screen = fresh.screen();
    ASSERT_EQ(std::size(kPage), 22u);
    for (int row = 1; row <= 22; ++row) {
      SCOPED_TRACE(row);
      const PageLine& line = kPage[row - 1];
      const int width = static_cast<int>(line.text.size());
      EXPECT_EQ(CellsText(screen, row, 1, width), line.text);
      EXPECT_EQ(CellsText(screen, row, width + 1, 80), std::string(80 - width, ' '));
      const int colour = line.colour == kCarriedOn ? c.colour_in_force : line.colour;
      for (int col = 1; col <= width; ++col) EXPECT_EQ(screen.At(row, col).fg, colour) << col;
    }
    EXPECT_EQ(RowText(screen, 23), "");
    EXPECT_EQ(lines.lines(), Lines{"pause"});
    EXPECT_EQ(screen.mode(), c.mode);
    EXPECT_EQ(screen.foreground(), 7);
  }
}

}  // namespace
}  // namespace keldomar

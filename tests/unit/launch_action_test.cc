// Menu items 1, 2 and 3 on a real console: the lines they run, in order, and the display
// mode they leave.

#include <gtest/gtest.h>

#include "launch/patched_launch.h"
#include "launch/plain_launch.h"
#include "support/console_rig.h"
#include "support/expected_pages.h"
#include "support/screen_text.h"

namespace keldomar {
namespace {

using tests::kCopy000;
using tests::kCopy006;
using tests::kCopy009;
using tests::kListing;
using tests::Lines;
using tests::RowText;

// An empty `lines` means that the keys lead back without running anything.
struct Case {
  const char* name;
  std::string keys;
  Lines lines;
};

// Runs `action` from mode 9 with each case's keys on a fresh console: the lines run must
// be the case's, and the action must leave text mode.
template <std::size_t N>
void ExpectLinesRun(void (*action)(Console&), const Case (&cases)[N]) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tests::ConsoleRig rig;
    // Starting in mode 9 makes the final check meaningful: text mode can only come from the
    // action.
    rig.console.SetDisplayMode(9);
    rig.terminal.Type(c.keys);
    action(rig.console);
    EXPECT_EQ(rig.runner.lines(), c.lines);
    EXPECT_EQ(rig.console.screen().mode(), kTextMode);
  }
}

using LaunchActionTest = tests::ConsoleTest;

// Without a map the pause comes before the game, and the display mode is left alone, so
// ExpectLinesRun with its text mode check does not fit here.
TEST_F(LaunchActionTest, PatchedWithoutMapPausesBeforeTheGameAndKeepsTheMode) {
  for (int mode : {9, 0}) {
    SCOPED_TRACE(mode);
    tests::ConsoleRig rig;
    rig.console.SetDisplayMode(mode);
    rig.console.SetForeground(6);
    LaunchPatched(rig.console);
    EXPECT_EQ(rig.runner.lines(),
              (Lines{kCopy000, kCopy006, kCopy009, "pause", "duke3d /xgungame.con"}));
    EXPECT_EQ(rig.console.screen().mode(), mode);
  }
}

TEST_F(LaunchActionTest, PatchedWithoutMapHeadingIsInColour7) {
  terminal.set_interactive(true);
  terminal.set_cursor_after_command(10, 1);
  // Colour 6 is set first so that a heading in 7 shows that the launch chose the colour itself.
  console.SetForeground(6);
  LaunchPatched(console);
  EXPECT_EQ(RowText(console.screen(), 1), "launching KELDOMAR without a user MAP");
  EXPECT_EQ(console.screen().At(1, 1).fg, 7);
}

TEST_F(LaunchActionTest, PatchedWithMapRunsCopiesGameThenPause) {
  // 98 is what the command line limit of 124 leaves: "duke3d -map " takes 12 characters and "
  // /xgungame.con" takes 14.
  const std::string longest(98, 'm');
  const Case cases[] = {
      {"go back", "EXIT\r", {}},
      {"listing then name",
       "?\rE1L1.MAP\r",
       {kListing, kCopy000, kCopy006, kCopy009, "duke3d -map E1L1.MAP /xgungame.con", "pause"}},
      {"empty name", "\r", {kCopy000, kCopy006, kCopy009, "duke3d -map  /xgungame.con", "pause"}},
      {"case and path kept",
       "Maps\\My.Map\r",
       {kCopy000, kCopy006, kCopy009, "duke3d -map Maps\\My.Map /xgungame.con", "pause"}},
      {"98 characters",
       longest + "\r",
       {kCopy000, kCopy006, kCopy009, "duke3d -map " + longest + " /xgungame.con", "pause"}},
      {"99 characters refused", longest + "m\rExit\r", {}},
      {"listings then go back", "?\r?\rexit\r", {kListing, kListing}},
  };
  ExpectLinesRun(SelectMapAndLaunch, cases);
}

// The EXIT after each name answers the repeated question. Had the name been accepted, the copy and
// game lines would show up in the runner.
TEST_F(LaunchActionTest, RefusedNamesRunNothingAndAskAgain) {
  // Names with a comma, blank or tab inside are also tried in quotes. For the comma this matters:
  // unquoted, the prompt itself would reject the line and the name check would never see it.
  const std::string refused[] = {
      "a>b",
      "a|b",
      "a&b",
      "a^b",
      "%x%",
      "a!b",
      "\"a b\"",
      "(a)",
      "a;b",
      "\"a,b\"",
      "a=b",
      "a`b",
      "\"a\tb\"",
      "x\xC2\xA0",
      "a b",
      "-x",
      "/x",
      "maps\\",
      std::string(99, 'm'),
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    tests::ConsoleRig rig;
    rig.terminal.Type(name + "\rEXIT\r");
    SelectMapAndLaunch(rig.console);
    EXPECT_EQ(rig.runner.lines(), Lines{});
  }
}

TEST_F(LaunchActionTest, PlainLaunchAnswers) {
  // There is no patch argument here, so the name may be longer than in the patched launch: 12
  // characters of "duke3d -map " plus 112 make 124.
  const std::string longest(112, 'm');
  // Only a single Y or N in either case starts the game; "yes", "no" and an empty answer run
  // nothing. After Y an empty name is still accepted and leaves "-map " with nothing behind it,
  // whereas "-net" is refused and the question is put again.
  const Case cases[] = {
      {"n", "n\r", {"duke3d"}},
      {"N", "N\r", {"duke3d"}},
      {"Y and a name", "Y\rE1L1.MAP\r", {"duke3d -map E1L1.MAP", "pause"}},
      {"y and Enter", "y\r\r", {"duke3d -map ", "pause"}},
      {"Y and a listing", "Y\r?\rx.map\r", {kListing, "duke3d -map x.map", "pause"}},
      {"Y and Exit", "Y\rExit\r", {}},
      {"112 characters", "y\r" + longest + "\r", {"duke3d -map " + longest, "pause"}},
      {"113 characters refused", "y\r" + longest + "m\rEXIT\r", {}},
      {"refused then a name", "y\r-net\rx\r", {"duke3d -map x", "pause"}},
      {"yes", "yes\r", {}},
      {"no", "no\r", {}},
      {"other letter", "x\r", {}},
      {"space alone", " \r", {}},
      {"Enter alone", "\r", {}},
  };
  ExpectLinesRun(LaunchPlain, cases);
}

// Leaving with EXIT runs no command, so all four rows are still in place to be checked.
TEST_F(LaunchActionTest, PlainLaunchScreen) {
  console.SetDisplayMode(9);
  Run(LaunchPlain, "Y\rEXIT\r");
  const Screen& screen = console.screen();
  EXPECT_EQ(RowText(screen, 1), "Launching regular Duke3D");
  EXPECT_EQ(RowText(screen, 2), "Use a map? Y");
  EXPECT_EQ(RowText(screen, 3), "Type 'EXIT' to go back, '?' to view maps");
  EXPECT_EQ(RowText(screen, 4), "What map do you want to use ? EXIT");
  EXPECT_EQ(screen.At(3, 1).fg, 7);
}

}  // namespace
}  // namespace keldomar

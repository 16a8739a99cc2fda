// Terminals that are not the plain 80 x 25 one: resized while the menu shows, too small at
// start, and one that never answers the cursor position query.

#include <string>
#include <vector>

#include "faults/fault_run.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

using Lines = std::vector<std::string>;

// Ends the program from the menu the ordinary way: item 7 and "y".
void ExitFromMenu(PtySession& session, int highlighted) {
  ASSERT_TRUE(WaitForMenu(session, highlighted)) << session.Dump();
  for (int item = highlighted; item != 7; ++item) session.Type(kDown);
  ASSERT_TRUE(WaitForMenu(session, 7)) << session.Dump();
  session.Type(kEnter);
  ASSERT_TRUE(WaitForExitPrompt(session)) << session.Dump();
  session.Type("y\r");
}

// After each resize the whole frame stands again, cell by cell, and the menu still works.
// Shrinking to 24 rows pushes the top row off a terminal that is not redrawn; a terminal
// too small for a moment gets the frame back once it is big enough again.
TEST(TerminalFaultTest, ResizeWhileTheMenuShowsRedrawsItWhole) {
  struct Size {
    int rows;
    int cols;
  };
  GameFolder game;
  FaultRun run(CaseName(""), game);
  PtySession session(run.Marked(game.KeldomarOptions()));
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  int highlighted = 1;
  for (const Size size : {Size{24, 80}, Size{30, 100}, Size{25, 80}, Size{24, 132}, Size{20, 60},
                          Size{40, 80}, Size{25, 80}}) {
    SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
    session.Resize(size.rows, size.cols);
    if (size.rows < 24 || size.cols < 80) continue;
    ASSERT_TRUE(WaitForMenu(session, highlighted)) << session.Dump();
    ExpectFrameAndMenu(session, highlighted);
    session.Type(kDown);
    highlighted = highlighted % kMenuItems + 1;
    ASSERT_TRUE(WaitForMenu(session, highlighted)) << session.Dump();
  }
  ASSERT_NO_FATAL_FAILURE(ExitFromMenu(session, highlighted));
  run.ExpectCleanEnding(session);
}

TEST(TerminalFaultTest, TooSmallAtStartEndsWithAMessage) {
  struct Size {
    int rows;
    int cols;
  };
  for (const Size size : {Size{24, 79}, Size{23, 80}}) {
    const std::string name = std::to_string(size.cols) + " x " + std::to_string(size.rows);
    SCOPED_TRACE(name);
    GameFolder game;
    FaultRun run(CaseName(name), game);
    PtyOptions options = run.Marked(game.KeldomarOptions());
    options.rows = size.rows;
    options.cols = size.cols;
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText(name)) << session.Dump();
    EXPECT_TRUE(session.WaitForText("80 x 24", Deadline(0))) << session.Dump();
    run.ExpectExitStatus(2);  // refused to start
    run.ExpectCleanEnding(session);
  }
}

// Every command of a launch is followed by a cursor query that goes unanswered: the
// launcher waits a moment after each, then goes on.
TEST(TerminalFaultTest, UnansweredCursorQueryDelaysButNeverHangs) {
  GameFolder game;
  FaultRun run(CaseName(""), game);
  run.MayChangeTheArt();
  PtyOptions options = run.Marked(game.KeldomarOptions());
  options.answer_queries = false;
  PtySession session(options);
  ASSERT_TRUE(ChooseItem(session, 1));
  ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kPauseText); }, Deadline(15000)))
      << session.Dump();
  session.Type(" ");
  ASSERT_TRUE(WaitForMenu(session, 1, Deadline(15000))) << session.Dump();
  EXPECT_EQ(game.CommandLines(),
            (Lines{"copy tiles000.new tiles000.art", "copy tiles006.new tiles006.art",
                   "copy tiles009.new tiles009.art", "pause", "duke3d /xgungame.con"}));
  EXPECT_GE(session.cursor_queries(), 5);
  ExpectFrameAndMenu(session, 1);
  ASSERT_NO_FATAL_FAILURE(ExitFromMenu(session, 1));
  run.ExpectCleanEnding(session);
}

}  // namespace
}  // namespace keldomar::tests

// Every way the real keldomar ends and the terminal given back as found: exit status 0 for
// the endings the player chose, 1 after a fatal report, 2 when it refuses to start.

#include <signal.h>

#include <functional>
#include <string>

#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

// Each case brings a fresh session to a known cursor position and types Ctrl-C. The break text
// must start exactly at that position, the request for a key must open the next row, and the
// program must stay alive until a key comes. It then exits with status 0.
TEST(EndingsTest, CtrlCPrintsBreakAtTheCursorAndEndsAfterAKey) {
  struct Case {
    const char* name;
    std::function<void(PtySession&)> get_there;
    // The exit question fills columns 22 to 58 of row 12, so an answer starts at column 59. Two
    // typed letters, "ye", take columns 59 and 60 and leave the cursor at 61.
    int row;  // where the cursor stands when Ctrl-C comes
    int col;
  };
  const Case cases[] = {
      {"at the menu", [](PtySession&) {}, 14, 1},
      {"at the exit question",
       [](PtySession& s) {
         s.Type(kUp);
         ASSERT_TRUE(WaitForMenu(s, 7)) << s.Dump();
         s.Type(kEnter);
         ASSERT_TRUE(WaitForExitPrompt(s)) << s.Dump();
       },
       12, 59},
      {"while an answer is typed",
       [](PtySession& s) {
         // One Up from item 1 wraps round to item 7, the exit item.
         s.Type(kUp);
         ASSERT_TRUE(WaitForMenu(s, 7)) << s.Dump();
         s.Type(kEnter);
         ASSERT_TRUE(WaitForExitPrompt(s)) << s.Dump();
         s.Type("ye");
         // Seeing "e" echoed at column 60 proves both letters were handled, so the expected column
         // holds when Ctrl-C is sent.
         ASSERT_TRUE(s.WaitUntil([&] { return s.Cell(12, 60).text == "e"; })) << s.Dump();
       },
       12, 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    // A failed ASSERT inside the lambda returns only from the lambda, so this wrapper is needed to
    // stop the test as well.
    ASSERT_NO_FATAL_FAILURE(c.get_there(session));
    session.Type(kCtrlC);
    ASSERT_TRUE(session.WaitForText(kHitAnyKey)) << session.Dump();
    std::string break_text;
    // The text is gathered cell by cell from the cursor's column because the row may already hold
    // the question and part of an answer to its left.
    for (int col = c.col; col < c.col + static_cast<int>(kBreak.size()); ++col) {
      break_text += session.Cell(c.row, col).text;
    }
    EXPECT_EQ(break_text, kBreak) << session.Dump();
    EXPECT_EQ(session.RowText(c.row + 1).rfind(kHitAnyKey, 0), 0u) << "on a row of its own below\n"
                                                                   << session.Dump();
    EXPECT_FALSE(session.exited()) << "ends only after a key";
    session.Type("x");
    EXPECT_EQ(session.WaitExit(), 0);
    ExpectTerminalRestored(session);
  }
}

// By default both signals kill a process outright, so status 0 and a restored terminal depend on
// the program handling them. No key is typed before the exit is awaited.
TEST(EndingsTest, SignalsEndTheProgramCleanlyWithoutAKey) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    session.Signal(sig);
    EXPECT_EQ(session.WaitExit(), 0) << session.Dump();
    ExpectTerminalRestored(session);
  }
}

TEST(EndingsTest, EndOfInputEndsTheProgramCleanly) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptions();
  options.stdin_pipe = true;
  PtySession session(options);
  // The highlight reaching item 2 shows that keys are being read from the pipe before it is
  // closed.
  session.Type(kDown);
  ASSERT_TRUE(WaitForMenu(session, 2)) << session.Dump();
  session.CloseInput();
  EXPECT_EQ(session.WaitExit(), 0) << session.Dump();
  // Input is redirected, so the ending asks for no key.
  EXPECT_FALSE(session.WaitForText(kHitAnyKey, std::chrono::milliseconds(0)));
  ExpectTerminalRestored(session);
}

TEST(EndingsTest, HangupOfTheTerminalEndsTheProgram) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  // With the master side closed there is no screen left to read, so only the exit status is
  // checked.
  session.CloseMaster();
  EXPECT_EQ(session.WaitExit(), 0);
}

TEST(EndingsTest, UnusableInterpreterEndsWithTheFatalReport) {
  struct Case {
    const char* name;
    std::string comspec;  // in the game folder
  };
  // The two cases fail differently: the first path does not exist, while the second names a file
  // that the game folder holds but that cannot be run.
  const Case cases[] = {
      {"missing", "no-such-interpreter"},
      {"not executable", "gungame.con"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    PtyOptions options = game.KeldomarOptions();
    options.set_env.emplace_back("COMSPEC", game.PathOf(c.comspec));
    PtySession session(options);
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    session.Type(kEnter);  // item 1 copies the patch's art through the interpreter
    ASSERT_TRUE(session.WaitForText(kHitAnyKey)) << session.Dump();
    EXPECT_TRUE(
        session.WaitForText("Illegal function call in module KELDOMAR at address ", Deadline(0)))
        << session.Dump();
    session.Type("x");
    EXPECT_EQ(session.WaitExit(), 1);
    ExpectTerminalRestored(session);
    // A copy that ran would have replaced this text with the contents of tiles000.new.
    EXPECT_EQ(game.Read("tiles000.art"), "game art 000\n") << "nothing ran";
    // Repeated on stderr once the terminal is given back, where a script's log keeps it.
    EXPECT_TRUE(session.WaitForText(
        "keldomar: Illegal function call in module KELDOMAR at address RunCommand", Deadline(0)))
        << session.Dump();
  }
}

TEST(EndingsTest, TooSmallTerminalGetsAMessageNamingBothSizes) {
  struct Case {
    int rows;
    int cols;
  };
  // The first two sizes miss 80 x 24 by a single column or a single row, which pins the limit on
  // each side. The third is short both ways, and its four expected numbers all differ.
  for (const Case& c : {Case{24, 79}, Case{23, 80}, Case{10, 40}}) {
    const std::string has = std::to_string(c.cols) + " x " + std::to_string(c.rows);
    SCOPED_TRACE(has);
    GameFolder game;
    PtyOptions options = game.KeldomarOptions();
    options.rows = c.rows;
    options.cols = c.cols;
    PtySession session(options);
    EXPECT_EQ(session.WaitExit(), 2) << session.Dump();
    std::string screen;
    // Rows joined at full width, so that a number the terminal wrapped is still found.
    for (int row = 1; row <= c.rows; ++row) {
      for (int col = 1; col <= c.cols; ++col) {
        ScreenCell cell = session.Cell(row, col);
        // A cell with code 0 holds no character. Turning it into a space keeps digits on either
        // side of a gap from joining into a false number.
        screen += cell.code == 0 ? std::string(" ") : cell.text;
      }
    }
    EXPECT_NE(screen.find("80"), std::string::npos) << "names the size needed\n" << screen;
    EXPECT_NE(screen.find("24"), std::string::npos) << "names the size needed\n" << screen;
    EXPECT_NE(screen.find(std::to_string(c.cols)), std::string::npos) << screen;
    EXPECT_NE(screen.find(std::to_string(c.rows)), std::string::npos) << screen;
    EXPECT_EQ(screen.find("MAIN MENU"), std::string::npos) << "no garbled frame\n" << screen;
    ExpectTerminalRestored(session);
  }
}

}  // namespace
}  // namespace keldomar::tests

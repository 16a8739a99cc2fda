// The harness itself, against /bin/sh: if it misreads colours, misses the cursor query or
// overlooks a terminal left in raw mode, every end-to-end test above it would lie.

#include "support/pty_session.h"

#include <signal.h>

#include "gtest/gtest.h"

namespace keldomar::tests {
namespace {

// Wraps `script` for /bin/sh -c and leaves every other option at its default. A test that needs
// another setting changes the returned options before it builds the session from them.
PtyOptions Shell(std::string script) {
  PtyOptions options;
  options.argv = {"/bin/sh", "-c", std::move(script)};
  return options;
}

TEST(PtySessionTest, ReadsCharactersAndIndexedColoursOfCells) {
  // The raw string leaves the backslashes for the shell's printf: go to row 2, column 3, write a
  // red R on black, reset the colours, then the three UTF-8 bytes of ╔. The x comes last, so once
  // it shows, everything before it has arrived; `read x` keeps the shell alive until the newline
  // below.
  PtySession session(Shell(R"(printf '\033[2;3H\033[31;40mR\033[0m\342\225\224 x'; read x)"));
  ASSERT_TRUE(session.WaitForText("x")) << session.Dump();
  ScreenCell red = session.Cell(2, 3);
  EXPECT_EQ(red.text, "R");
  EXPECT_EQ(red.fg, 1);
  EXPECT_EQ(red.bg, 0);  // black set explicitly is not the default background
  ScreenCell box = session.Cell(2, 4);
  EXPECT_EQ(box.code, BoxChar(201));
  EXPECT_EQ(box.fg, kDefaultColour);
  EXPECT_EQ(box.bg, kDefaultColour);
  EXPECT_TRUE(session.Cell(2, 5).blank());
  EXPECT_TRUE(session.Cell(1, 1).blank());
  EXPECT_EQ(session.RowText(2), "  R\u2554 x");
  session.Type("\n");
  EXPECT_EQ(session.WaitExit(), 0);
}

TEST(PtySessionTest, AnswersTheCursorQueryUnlessToldNotTo) {
  // Raw mode lets the reply through without a line end and unechoed. ESC[5;7R is six bytes, hence
  // count=6, and `${reply#?}` drops the ESC so that the rest prints as plain text.
  const std::string script =
      R"(stty raw -echo; printf '\033[5;7H\033[6n'; )"
      R"(reply=$(dd bs=1 count=6 2>/dev/null); stty sane; printf '\033[10;1Hgot %s' "${reply#?}")";
  {
    PtySession session(Shell(script));
    ASSERT_TRUE(session.WaitForText("got [5;7R")) << session.Dump();
    EXPECT_EQ(session.cursor_queries(), 1);
    EXPECT_EQ(session.WaitExit(), 0);
  }
  {
    PtyOptions options = Shell(script);
    options.answer_queries = false;
    PtySession session(options);
    // The script sets raw mode before it sends the query, so waiting for the query also ensures
    // that the typed reply, again six bytes, is not held back for a line end.
    ASSERT_TRUE(session.WaitUntil([&] { return session.cursor_queries() == 1; }));
    // Only what the test types reaches the program: an answer of the harness's own would
    // have come first.
    session.Type("\x1b[9;9R");
    EXPECT_TRUE(session.WaitForText("got [9;9R")) << session.Dump();
    EXPECT_EQ(session.WaitExit(), 0);
  }
}

TEST(PtySessionTest, SeesCursorVisibilityAndTheAlternateScreen) {
  PtySession session(
      Shell(R"(printf '\033[?1049h\033[?25lin'; read x; printf '\033[?25h\033[?1049l')"));
  ASSERT_TRUE(session.WaitForText("in"));
  EXPECT_FALSE(session.cursor_visible());
  EXPECT_TRUE(session.alt_screen());
  session.Type("\n");
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(session.cursor_visible());
  EXPECT_FALSE(session.alt_screen());
  // A zero wait only looks at what is already there: the word was written on the alternate screen
  // and must have gone with it.
  EXPECT_FALSE(session.WaitForText("in", std::chrono::milliseconds(0)));
}

TEST(PtySessionTest, TellsWhetherTheTerminalSettingsWereRestored) {
  struct Case {
    const char* script;
    bool restored;
  };
  for (const Case& c : {Case{"saved=$(stty -g); stty raw -echo; stty \"$saved\"", true},
                        Case{"stty raw -echo", false}}) {
    SCOPED_TRACE(c.script);
    PtySession session(Shell(c.script));
    EXPECT_EQ(session.WaitExit(), 0);
    // The second script ends in raw mode on purpose, to prove that the comparison can also come
    // out unequal.
    EXPECT_EQ(session.CurrentTermios() == session.InitialTermios(), c.restored)
        << session.CurrentTermios();
  }
}

TEST(PtySessionTest, ReportsExitCodesSignalsAndTypeAhead) {
  {
    // The terminal may echo the early input by itself, so the brackets mark the text that the
    // shell really read.
    PtyOptions options = Shell("read line; printf '\\n[%s]' \"$line\"; exit 3");
    options.type_ahead = "early\n";
    PtySession session(options);
    EXPECT_EQ(session.WaitExit(), 3);
    EXPECT_TRUE(session.WaitForText("[early]", std::chrono::milliseconds(0))) << session.Dump();
  }
  {
    // With exec, sleep takes the shell's place, so the process that was started dies of the signal
    // itself and is reported the shell's way, 128 + 15 = 143.
    PtySession session(Shell("echo up; exec sleep 30"));
    ASSERT_TRUE(session.WaitForText("up"));
    session.Signal(SIGTERM);
    EXPECT_EQ(session.WaitExit(), 128 + SIGTERM);
  }
}

TEST(PtySessionTest, PipedInputEndsWhenClosed) {
  PtyOptions options = Shell("while read line; do echo \"<$line>\"; done; echo done");
  options.stdin_pipe = true;
  PtySession session(options);
  session.Type("one\n");
  ASSERT_TRUE(session.WaitForText("<one>"));
  session.CloseInput();
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(session.WaitForText("done", std::chrono::milliseconds(0)));
}

TEST(PtySessionTest, ResizeReachesTheProgramAndTheScreen) {
  // A shell runs a trap only after its foreground command ends, but `wait` is interrupted at once,
  // so sleep goes to the background. Without a signal the script would also end with 0, so only
  // the printed size proves the resize.
  PtySession session(Shell("trap 'stty size; exit 0' WINCH; echo ready; sleep 5 & wait"));
  ASSERT_TRUE(session.WaitForText("ready"));
  session.Resize(30, 100);
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_TRUE(session.WaitForText("30 100", std::chrono::milliseconds(0))) << session.Dump();
  EXPECT_EQ(session.Cell(30, 100).code, 0u);
}

TEST(PtySessionTest, DosColoursMapByMeaning) {
  struct Case {
    int dos;
    int ansi;
  };
  // DOS has blue in bit 1 and red in bit 4, ANSI the reverse, while green (2) and bright (8)
  // agree: 6 = 4 + 2 becomes 1 + 2 = 3, and 9 = 8 + 1 becomes 8 + 4 = 12.
  for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{2, 2}, Case{4, 1}, Case{6, 3}, Case{7, 7},
                        Case{9, 12}, Case{14, 11}, Case{15, 15}}) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(AnsiForDos(c.dos), c.ansi);
  }
}

}  // namespace
}  // namespace keldomar::tests

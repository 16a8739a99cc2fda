// `pause` through the real doscmd: from a terminal, a pipe and an ended input.

#include <gtest/gtest.h>

#include "doscmd/doscmd_run.h"
#include "support/pty_session.h"

namespace doscmd::tests {
namespace {

using keldomar::tests::PtyOptions;
using keldomar::tests::PtySession;

constexpr const char* kPressAnyKey = "Press any key to continue . . .";

// A pause, then a program that reads one line of what was typed.
void WritePauseThenReader(const std::filesystem::path& folder) {
  WriteFile(folder / "reader", "#!/bin/sh\nIFS= read -r line\nprintf 'got[%s]\\n' \"$line\"\n",
            0755);
  WriteFile(folder / "go.bat", "@echo off\r\npause\r\nreader\r\n");
}

// A session of doscmd running that pause and reader in `folder`.
PtyOptions PauseThenReader(const std::filesystem::path& folder) {
  WritePauseThenReader(folder);
  PtyOptions options;
  options.argv = {DOSCMD_BIN, "/C", "go"};
  options.cwd = folder.string();
  return options;
}

TEST(PauseTest, TerminalKeyIsTakenWholeWithoutEchoAndTheTerminalIsRestored) {
  TempFolder folder;
  PtySession session(PauseThenReader(folder.path()));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Dump();
  EXPECT_EQ(session.cursor_col(), 32);
  session.Type("\x1b[A");  // an arrow: three bytes, one key
  ASSERT_TRUE(session.WaitUntil([&] { return session.cursor_row() == 2; })) << session.Dump();
  EXPECT_EQ(session.RowText(1), kPressAnyKey) << "the key is not echoed";
  session.Type("ok\r");
  ASSERT_TRUE(session.WaitForText("got[ok]")) << session.Dump();
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_EQ(session.CurrentTermios(), session.InitialTermios());
}

// A terminal's cursor position report meant for a program before this one is no key: the
// pause waits on for a key press.
TEST(PauseTest, LateCursorReportIsNotAKey) {
  TempFolder folder;
  PtySession session(PauseThenReader(folder.path()));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Dump();
  session.Type("\x1b[12;40R");
  session.Type("k");
  ASSERT_TRUE(session.WaitUntil([&] { return session.cursor_row() == 2; })) << session.Dump();
  session.Type("ok\r");
  ASSERT_TRUE(session.WaitForText("got[ok]")) << session.Dump();
  EXPECT_EQ(session.WaitExit(), 0);
}

TEST(PauseTest, FromAPipeItTakesOneByte) {
  TempFolder folder;
  WritePauseThenReader(folder.path());
  const DoscmdRun run = RunDoscmd(folder.path(), {"/C", "go"}, WithInput("xyz\n"));
  EXPECT_EQ(run.output, std::string(kPressAnyKey) + "\ngot[yz]\n");
}

TEST(PauseTest, AtEndOfInputItGoesOnAtOnce) {
  TempFolder folder;
  const DoscmdRun run = RunDoscmd(folder.path(), {"/C", "pause"});
  EXPECT_EQ(run.output, std::string(kPressAnyKey) + "\n");
  EXPECT_EQ(run.exit_code, 0);
}

// Every signal that ends the program ends it by that signal, with the terminal back as it
// was first.
TEST(PauseTest, EndingSignalsWhileWaitingRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU}) {
    SCOPED_TRACE(sigabbrev_np(sig));
    TempFolder folder;
    PtyOptions options;
    options.argv = {DOSCMD_BIN, "/C", "pause"};
    options.cwd = folder.path().string();
    PtySession session(options);
    // Once the terminal is in the pause's own mode.
    ASSERT_TRUE(
        session.WaitUntil([&] { return session.CurrentTermios() != session.InitialTermios(); }));
    session.Signal(sig);
    EXPECT_EQ(session.WaitExit(), 128 + sig);
    EXPECT_EQ(session.CurrentTermios(), session.InitialTermios());
  }
}

}  // namespace
}  // namespace doscmd::tests

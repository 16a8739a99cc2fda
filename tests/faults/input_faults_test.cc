// Input that is not one key at a time from a quick terminal: line ends of other systems,
// floods of typed-ahead keys, and a terminal whose replies come late.

#include <signal.h>
#include <sys/types.h>

#include <fstream>
#include <string>
#include <vector>

#include "faults/fault_run.h"
#include "gtest/gtest.h"
#include "support/expected_pages.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

using Lines = std::vector<std::string>;

// The most memory the program ever held (resident), in kB; -1 when it cannot be read.
long PeakMemoryKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// "PPP" and Enter choose item 4, "N" answers its question: with CR LF as the line end
// nothing else may happen, whether the keys come from a pipe or from the terminal. Item 4
// ends with the interpreter's pause.
TEST(InputFaultTest, CrLfIsOneEnter) {
  for (const bool piped : {true, false}) {
    SCOPED_TRACE(piped ? "pipe" : "terminal");
    GameFolder game;
    FaultRun run(CaseName(piped ? "pipe" : "terminal"), game);
    run.MayChange("RUNIT.BAT");
    PtyOptions options = run.Marked(game.KeldomarOptions());
    options.stdin_pipe = piped;
    PtySession session(options);
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    session.Type("PPP\r\nN\r\n");
    ASSERT_TRUE(session.WaitForText(kMade)) << session.Dump();
    ASSERT_TRUE(GetThroughPause(session));
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    EXPECT_EQ(game.Read("RUNIT.BAT"), std::string(kExpectedBatchHead) + "duke3d /xgungame.con\r\n");
    EXPECT_EQ(game.CommandLines(), Lines{"pause"});
    EXPECT_EQ(game.GameRuns(), Lines{});
    if (piped) {
      session.CloseInput();
    } else {
      session.Signal(SIGTERM);
    }
    run.ExpectCleanEnding(session);
    EXPECT_EQ(game.Read("tiles000.art"), "game art 000\n");
  }
}

// A flood of keys that the menu ignores, from a pipe or pasted into the terminal: the
// program reads no more than it can hold in a little memory, and the key typed after the
// flood is still taken, in its turn.
TEST(InputFaultTest, FloodOfKeysIsReadOnlyAsFastAsItIsTaken) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer runtime's own memory (some 90 MB) is no measure of the launcher's, and
  // under it a megabyte of keys takes longer than a stalled reader may.
  GTEST_SKIP() << "memory bound not measurable under the sanitizers";
#endif
  constexpr std::size_t kFlood = 1 << 20;
  constexpr long kMostMemoryKb = 8 * 1024;
  for (const bool piped : {true, false}) {
    SCOPED_TRACE(piped ? "pipe" : "terminal");
    GameFolder game;
    FaultRun run(CaseName(piped ? "pipe" : "terminal"), game);
    PtyOptions options = run.Marked(game.KeldomarOptions());
    options.stdin_pipe = piped;
    PtySession session(options);
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    const pid_t pid = run.ProgramPid();
    ASSERT_GT(pid, 0);
    session.Type(std::string(kFlood, 'x'));
    session.Type(kDown);
    ASSERT_TRUE(WaitForMenu(session, 2, Deadline(60000))) << session.Dump();
    const long peak = PeakMemoryKb(pid);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kMostMemoryKb);
    if (piped) {
      session.CloseInput();
    } else {
      session.Signal(SIGTERM);
    }
    run.ExpectCleanEnding(session);
  }
}

// The screen at the interpreter's pause in a launch of item 1, row by row.
Lines PauseScreen(const PtySession& session) {
  Lines rows;
  for (int row = 1; row <= session.rows(); ++row) rows.push_back(session.RowText(row));
  return rows;
}

// Over a link that holds every byte back half a second each way, the answers to the
// cursor queries after each command come later than on a quick terminal. The launcher
// still waits for each, so the copies' lines stand where a quick terminal shows them, and
// no answer reaches the interpreter's pause as a key press.
TEST(InputFaultTest, SlowTerminalsRepliesAreAwaitedAndNeverKeys) {
  Lines quick;
  {
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(ChooseItem(session, 1));
    ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kPauseText); })) << session.Dump();
    quick = PauseScreen(session);
  }
  GameFolder game;
  FaultRun run(CaseName(""), game);
  run.MayChangeTheArt();
  PtyOptions options = run.Marked(game.KeldomarOptions());
  options.argv.insert(options.argv.begin(), {HELPERS_DIR "/slow_relay", "500"});
  PtySession session(options);
  ASSERT_TRUE(WaitForMenu(session, 1, Deadline(20000))) << session.Dump();
  session.Type(kEnter);
  ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kPauseText); }, Deadline(30000)))
      << session.Dump();
  EXPECT_EQ(PauseScreen(session), quick);
  // Every answer asked for has had time to arrive: the pause still waits for a key.
  EXPECT_FALSE(WaitFor(
      session, [&] { return !game.GameRuns().empty(); }, Deadline(3000)))
      << session.Dump();
  session.Type(" ");
  ASSERT_TRUE(WaitForMenu(session, 1, Deadline(30000))) << session.Dump();
  EXPECT_EQ(game.CommandLines(),
            (Lines{kCopy000, kCopy006, kCopy009, "pause", "duke3d /xgungame.con"}));
  EXPECT_EQ(game.GameRuns().size(), 1u);
  kill(run.ProgramPid(), SIGTERM);  // the program, not the relay in front of it
  run.ExpectCleanEnding(session, false, Deadline(20000));
}

}  // namespace
}  // namespace keldomar::tests

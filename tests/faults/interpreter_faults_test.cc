// The command interpreter failing the launcher: one that cannot be started, one killed or
// interrupted while it runs, and a break that comes between two commands of a launch.

#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "faults/fault_run.h"
#include "faults/held_command.h"
#include "gtest/gtest.h"
#include "support/expected_pages.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

using Lines = std::vector<std::string>;

const Lines kPatchedLaunch = {kCopy000, kCopy006, kCopy009, "pause", "duke3d /xgungame.con"};

TEST(InterpreterFaultTest, UnusableComspecIsAnIllegalFunctionCall) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& scratch)> make;  // gives the COMSPEC path
  };
  const Case cases[] = {
      {"missing", [](const std::string& dir) { return dir + "/no-such-interpreter"; }},
      {"a folder",
       [](const std::string& dir) {
         EXPECT_EQ(mkdir((dir + "/interpreter").c_str(), 0755), 0) << std::strerror(errno);
         return dir + "/interpreter";
       }},
      {"without the run bit",
       [](const std::string& dir) {
         std::ofstream(dir + "/interpreter.sh") << "#!/bin/sh\nexit 0\n";
         EXPECT_EQ(chmod((dir + "/interpreter.sh").c_str(), 0644), 0);
         return dir + "/interpreter.sh";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    TempFolder scratch;
    FaultRun run(CaseName(c.name), game);
    PtyOptions options = run.Marked(game.KeldomarOptions());
    options.set_env.emplace_back("COMSPEC", c.make(scratch.path().string()));
    PtySession session(options);
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    session.Type(kEnter);  // item 1 starts with a copy through the interpreter
    ASSERT_TRUE(WaitForFatalReport(session, "Illegal function call")) << session.Dump();
    session.Type("x");
    run.ExpectExitStatus(1);
    run.ExpectCleanEnding(session);
  }
}

// The first copy of a launch is held running, then ended in each of these ways; the
// launcher must go on with the rest of the launch and come back to the menu.
TEST(InterpreterFaultTest, CommandEndedWhileRunningLetsTheLaunchGoOn) {
  struct Case {
    const char* name;
    int sig;  // sent to the command; 0: Ctrl-C typed at the terminal
  };
  const Case cases[] = {
      {"killed", SIGKILL},
      {"terminated", SIGTERM},
      {"ended by an unhandled signal", SIGUSR1},
      {"Ctrl-C typed", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    FaultRun run(CaseName(c.name), game);
    run.MayChange("tiles006.art");
    run.MayChange("tiles009.art");
    HeldCommand held(kCopy000);
    PtySession session(run.Marked(held.Holding(game.KeldomarOptions())));
    ASSERT_TRUE(ChooseItem(session, 1));
    const pid_t pid = held.WaitRunning(session);
    ASSERT_GT(pid, 0) << "the first copy never ran\n" << session.Dump();
    if (c.sig != 0) {
      ASSERT_EQ(kill(pid, c.sig), 0) << std::strerror(errno);
    } else {
      session.Type(kCtrlC);
    }
    // Nothing but the signal can end the held command: its end shows it got the signal.
    EXPECT_TRUE(HeldCommand::WaitGone(session, pid)) << "the command did not get it";
    ASSERT_TRUE(GetThroughPause(session));
    ASSERT_TRUE(BackAtMenu(session, 9));
    EXPECT_EQ(game.CommandLines(), kPatchedLaunch);
    EXPECT_EQ(session.RowText(14).find(kBreak), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(ExitFromMenu(session));
    run.ExpectCleanEnding(session);
    EXPECT_EQ(game.Read("tiles006.art"), game.Read("tiles006.new"));
  }
}

// The first copy ends; while the launcher waits for the terminal's cursor report (never
// answered here), a break comes: it acts before the second copy, which never runs.
TEST(InterpreterFaultTest, BreakBetweenTheCopiesOfALaunchStopsBeforeTheNext) {
  struct Case {
    const char* name;
    bool signal;  // SIGINT sent to the launcher; otherwise Ctrl-C typed
  };
  for (const Case& c : {Case{"SIGINT", true}, Case{"Ctrl-C typed", false}}) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    FaultRun run(CaseName(c.name), game);
    run.MayChange("tiles000.art");
    HeldCommand held(kCopy000);
    PtyOptions options = run.Marked(held.Holding(game.KeldomarOptions()));
    options.answer_queries = false;
    PtySession session(options);
    ASSERT_TRUE(ChooseItem(session, 1));
    ASSERT_GT(held.WaitRunning(session), 0) << session.Dump();
    const int queries = session.cursor_queries();
    ASSERT_TRUE(held.Release(session));
    ASSERT_TRUE(session.WaitUntil([&] { return session.cursor_queries() > queries; }))
        << "no cursor query after the first copy\n"
        << session.Dump();
    if (c.signal) {
      session.Signal(SIGINT);
    } else {
      session.Type(kCtrlC);
    }
    ASSERT_TRUE(session.WaitForText(kHitAnyKey)) << session.Dump();
    EXPECT_TRUE(session.WaitForText(kBreak, Deadline(0))) << session.Dump();
    EXPECT_EQ(game.CommandLines(), Lines{kCopy000});
    session.Type("x");
    run.ExpectCleanEnding(session);
  }
}

// SIGTERM, SIGHUP and a hung-up terminal while a command runs: the command is stopped and
// the launcher ends at once, without asking for a key.
TEST(InterpreterFaultTest, EndRequestWhileACommandRunsStopsItAndEnds) {
  struct Case {
    const char* name;
    int sig;  // 0: the terminal is hung up
  };
  for (const Case& c : {Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP}, Case{"hangup", 0}}) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    FaultRun run(CaseName(c.name), game);
    HeldCommand held(kCopy000);
    PtySession session(run.Marked(held.Holding(game.KeldomarOptions())));
    ASSERT_TRUE(ChooseItem(session, 1));
    const pid_t pid = held.WaitRunning(session);
    ASSERT_GT(pid, 0) << session.Dump();
    if (c.sig != 0) {
      session.Signal(c.sig);
    } else {
      session.CloseMaster();
    }
    run.ExpectCleanEnding(session, /*hung_up=*/c.sig == 0);
    EXPECT_EQ(game.CommandLines(), Lines{kCopy000});
  }
}

}  // namespace
}  // namespace keldomar::tests

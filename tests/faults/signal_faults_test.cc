// Signals from outside while the menu or a prompt shows or a command runs: a stop gives
// the terminal back and a continue takes it again, and every signal that ends the program
// gives the terminal back first and ends it by that same signal.

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <string>

#include "faults/fault_run.h"
#include "faults/held_command.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/processes.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

// `options` with the program started with the signal `name` ignored, as a parent may leave
// it (bash passes an ignored signal on through exec).
PtyOptions StartedWithIgnored(const std::string& name, PtyOptions options) {
  options.argv.insert(options.argv.begin(),
                      {"/bin/bash", "-c", "trap '' " + name + "; exec \"$@\"", "sh"});
  return options;
}

struct Place {
  const char* name;
  std::function<void(PtySession&)> get_there;
  std::function<bool(PtySession&)> shown;  // what stands there, drawn whole
};

const Place kPlaces[] = {
    {"menu", [](PtySession&) {}, [](PtySession& s) { return WaitForMenu(s); }},
    {"exit question",
     [](PtySession& s) {
       s.Type(kUp);
       ASSERT_TRUE(WaitForMenu(s, 7)) << s.Dump();
       s.Type(kEnter);
       ASSERT_TRUE(WaitForExitPrompt(s)) << s.Dump();
     },
     [](PtySession& s) { return WaitForExitPrompt(s); }},
};

// Stopped, the program leaves the terminal as it found it: its settings, the cursor shown,
// the normal screen. Continued, it takes it again and draws the whole screen: the keys
// work as before.
TEST(SignalFaultTest, StopGivesTheTerminalBackAndContinueDrawsItAgain) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    GameFolder game;
    FaultRun run(CaseName(place.name), game);
    PtyOptions options = run.Marked(game.KeldomarOptions());
    options.argv.insert(options.argv.begin(), HELPERS_DIR "/job_parent");
    PtySession session(options);
    ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
    ASSERT_NO_FATAL_FAILURE(place.get_there(session));
    const pid_t pid = run.ProgramPid();
    ASSERT_GT(pid, 0);

    kill(pid, SIGTSTP);
    ASSERT_TRUE(WaitFor(session, [&] { return ProcessState(pid) == 'T'; })) << session.Dump();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.alt_screen(); })) << session.Dump();
    EXPECT_TRUE(session.cursor_visible());
    EXPECT_TRUE(session.PenIsDefault());
    EXPECT_EQ(session.CurrentTermios(), session.InitialTermios());

    kill(pid, SIGCONT);
    ASSERT_TRUE(session.WaitUntil([&] { return session.alt_screen(); })) << session.Dump();
    ASSERT_TRUE(place.shown(session)) << session.Dump();
    EXPECT_NE(session.CurrentTermios(), session.InitialTermios()) << "raw mode again";
    if (std::string(place.name) == "menu") {
      ExpectFrameAndMenu(session, 1);
      session.Type(kDown);
      EXPECT_TRUE(WaitForMenu(session, 2)) << session.Dump();
      kill(pid, SIGTERM);
    } else {
      session.Type("y\r");
    }
    run.ExpectCleanEnding(session);
  }
}

// Started with stops ignored (as under nohup), the program is not stopped and keeps the
// terminal.
TEST(SignalFaultTest, StopFoundIgnoredStaysIgnored) {
  GameFolder game;
  FaultRun run(CaseName(""), game);
  PtyOptions options = StartedWithIgnored("TSTP", run.Marked(game.KeldomarOptions()));
  options.argv.insert(options.argv.begin(), HELPERS_DIR "/job_parent");
  PtySession session(options);
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  const pid_t pid = run.ProgramPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTSTP);
  session.Type(kDown);
  EXPECT_TRUE(WaitForMenu(session, 2)) << session.Dump();
  EXPECT_NE(ProcessState(pid), 'T');
  EXPECT_EQ(session.output().find("\x1b[?1049l"), std::string::npos)
      << "the terminal was given back for a stop that never came";
  kill(pid, SIGTERM);
  run.ExpectCleanEnding(session);
}

// A stop the program cannot catch (SIGSTOP) leaves it no chance to give the terminal back;
// continued, it takes the terminal again and draws the whole screen, since the shell may
// have used the terminal meanwhile.
TEST(SignalFaultTest, ContinueAfterAnUncaughtStopDrawsTheScreenAgain) {
  GameFolder game;
  FaultRun run(CaseName(""), game);
  PtyOptions options = run.Marked(game.KeldomarOptions());
  options.argv.insert(options.argv.begin(), HELPERS_DIR "/job_parent");
  PtySession session(options);
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  const pid_t pid = run.ProgramPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGSTOP);
  ASSERT_TRUE(WaitFor(session, [&] { return ProcessState(pid) == 'T'; })) << session.Dump();
  session.Mark();
  kill(pid, SIGCONT);
  // All of the frame drawn again, not only what changed (nothing did).
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.bytes_since_mark() > 1000 && WaitForMenu(session, 1, Deadline(0));
  })) << session.Dump();
  ExpectFrameAndMenu(session, 1);
  kill(pid, SIGTERM);
  run.ExpectCleanEnding(session);
}

// Each of these ends the program as it would have, so that its caller sees the signal,
// and the terminal is given back before.
TEST(SignalFaultTest, EndingSignalsGiveTheTerminalBackThenEndByTheSameSignal) {
  // Whatever the system does with a core, none is wanted here.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  const int signals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                         SIGPWR,  SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGABRT};
  for (const Place& place : kPlaces) {
    for (const int sig : signals) {
      SCOPED_TRACE(std::string(place.name) + ", " + sigabbrev_np(sig));
      GameFolder game;
      FaultRun run(CaseName(std::string(place.name) + " " + sigabbrev_np(sig)), game);
      run.ExpectExitStatus(128 + sig);
      PtySession session(run.Marked(game.KeldomarOptions()));
      ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
      ASSERT_NO_FATAL_FAILURE(place.get_there(session));
      session.Signal(sig);
      run.ExpectCleanEnding(session);
    }
  }
}

// Ctrl-Z while a command runs stops the whole job, the launcher with it, and fg lets both
// go on where they were.
TEST(SignalFaultTest, StopWhileACommandRunsStopsTheWholeJob) {
  GameFolder game;
  FaultRun run(CaseName(""), game);
  run.MayChangeTheArt();
  HeldCommand held("copy tiles000.new tiles000.art");
  PtyOptions options = held.Holding(run.Marked(game.KeldomarOptions()));
  options.argv.insert(options.argv.begin(), HELPERS_DIR "/job_parent");
  PtySession session(options);
  ASSERT_TRUE(ChooseItem(session, 1));
  const pid_t command = held.WaitRunning(session);
  ASSERT_GT(command, 0) << session.Dump();
  const pid_t pid = run.ProgramPid();
  ASSERT_GT(pid, 0);
  kill(-pid, SIGTSTP);  // the job: the launcher's process group, as the shell sends it
  ASSERT_TRUE(WaitFor(session, [&] {
    return ProcessState(pid) == 'T' && ProcessState(command) == 'T';
  })) << session.Dump();
  kill(-pid, SIGCONT);
  ASSERT_TRUE(WaitFor(session, [&] { return ProcessState(pid) != 'T'; })) << session.Dump();
  ASSERT_TRUE(held.Release(session));
  ASSERT_TRUE(GetThroughPause(session));
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  kill(pid, SIGTERM);
  run.ExpectCleanEnding(session);
}

// While a command runs, Ctrl-\ is the command's: the launcher goes on once it has ended.
TEST(SignalFaultTest, QuitWhileACommandRunsIsTheCommands) {
  GameFolder game;
  FaultRun run(CaseName(""), game);
  run.MayChangeTheArt();
  HeldCommand held("copy tiles000.new tiles000.art");
  PtySession session(held.Holding(run.Marked(game.KeldomarOptions())));
  ASSERT_TRUE(ChooseItem(session, 1));
  ASSERT_GT(held.WaitRunning(session), 0) << session.Dump();
  session.Signal(SIGQUIT);
  ASSERT_TRUE(held.Release(session));
  ASSERT_TRUE(GetThroughPause(session));
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  session.Signal(SIGTERM);
  run.ExpectCleanEnding(session);
}

// Started with SIGCHLD ignored, as a careless parent may leave it, the launcher still sees
// each command end: the system would otherwise reap them before the wait could.
TEST(SignalFaultTest, ChildSignalFoundIgnoredStillLetsEachCommandEnd) {
  GameFolder game;
  FaultRun run(CaseName(""), game);
  run.MayChangeTheArt();
  PtySession session(StartedWithIgnored("CHLD", run.Marked(game.KeldomarOptions())));
  ASSERT_TRUE(HelpPageRunsThroughTheInterpreter(session));
  ASSERT_TRUE(ChooseItem(session, 1));
  ASSERT_TRUE(GetThroughPause(session));
  ASSERT_TRUE(BackAtMenu(session, 9));
  EXPECT_EQ(game.GameRuns(), std::vector<std::string>{"[/xgungame.con]"});
  session.Signal(SIGTERM);
  run.ExpectCleanEnding(session);
}

}  // namespace
}  // namespace keldomar::tests

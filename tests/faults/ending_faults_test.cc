// Every way the program can be stopped from outside, at the menu and inside each of its
// dialogues: a break (SIGINT or Ctrl-C), SIGTERM, SIGHUP, the terminal hung up, and the end
// of input. Each must end the program cleanly.

#include <signal.h>

#include <functional>
#include <string>

#include "faults/fault_run.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

// A spot to stop the program at. `get_there` starts from a fresh session, and its failure carries
// the reason, so the tests assert on it before they send any ending.
struct Place {
  const char* name;
  std::function<::testing::AssertionResult(PtySession&)> get_there;
};

::testing::AssertionResult AtMenu(PtySession& session) {
  if (WaitForMenu(session)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no menu\n" << session.Dump();
}

// Chooses `item` and waits until `prompt` waits for an answer.
std::function<::testing::AssertionResult(PtySession&)> PromptOf(int item, std::string_view prompt) {
  // The returned function keeps only a view of the prompt and lives in kPlaces for the whole run,
  // so the text passed in must live as long.
  return [item, prompt](PtySession& session) {
    if (auto chosen = ChooseItem(session, item); !chosen) return chosen;
    if (session.WaitUntil([&] { return AtPrompt(session, prompt); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no prompt \"" << prompt << "\"\n" << session.Dump();
  };
}

// Each test below walks the whole table, so one more entry adds six runs: two breaks, three end
// requests and one end of input.
const Place kPlaces[] = {
    {"menu", AtMenu},
    {"map prompt", PromptOf(2, kMapPrompt)},
    {"plain launch question", PromptOf(3, kUseMapPrompt)},
    {"batch file question", PromptOf(4, kUseMapPrompt)},
    {"backup question", PromptOf(5, kContinuePrompt)},
    {"exit question",
     [](PtySession& session) {
       if (auto chosen = ChooseItem(session, 7); !chosen) return chosen;
       if (WaitForExitPrompt(session)) return ::testing::AssertionSuccess();
       return ::testing::AssertionFailure() << "no exit question\n" << session.Dump();
     }},
};

// A typed Ctrl-C comes in through the terminal and SIGINT does not, so each place is tried both
// ways and must give the same ending.
TEST(EndingFaultTest, BreakAnywhereReportsItAndEndsAfterAKey) {
  for (const Place& place : kPlaces) {
    for (const bool typed : {true, false}) {
      const std::string name = std::string(place.name) + (typed ? " Ctrl-C" : " SIGINT");
      SCOPED_TRACE(name);
      GameFolder game;
      FaultRun run(CaseName(name), game);
      PtySession session(run.Marked(game.KeldomarOptions()));
      ASSERT_TRUE(place.get_there(session));
      if (typed) {
        session.Type(kCtrlC);
      } else {
        session.Signal(SIGINT);
      }
      ASSERT_TRUE(session.WaitForText(kHitAnyKey)) << session.Dump();
      // No time is allowed here: the break report must already be on the screen once the request
      // for a key is.
      EXPECT_TRUE(session.WaitForText(kBreak, Deadline(0))) << session.Dump();
      // Looked at before the key is typed, since an exit seen after it would not show that the
      // program had waited.
      EXPECT_FALSE(session.exited()) << "ends only after a key";
      session.Type("x");
      run.ExpectCleanEnding(session);
      // A break at one of the launch questions must not pass for an answer that starts a command.
      EXPECT_EQ(game.CommandLines().size(), 0u);
    }
  }
}

TEST(EndingFaultTest, EndRequestsAnywhereEndWithoutAKey) {
  struct Request {
    const char* name;
    int sig;  // 0: the terminal is hung up
  };
  for (const Place& place : kPlaces) {
    for (const Request& request :
         {Request{"SIGTERM", SIGTERM}, Request{"SIGHUP", SIGHUP}, Request{"hangup", 0}}) {
      const std::string name = std::string(place.name) + " " + request.name;
      SCOPED_TRACE(name);
      GameFolder game;
      FaultRun run(CaseName(name), game);
      PtySession session(run.Marked(game.KeldomarOptions()));
      ASSERT_TRUE(place.get_there(session));
      if (request.sig != 0) {
        session.Signal(request.sig);
      } else {
        session.CloseMaster();
      }
      // Only closing the terminal counts as hung up. SIGHUP sent as a signal leaves the terminal
      // open, so its settings are still compared.
      run.ExpectCleanEnding(session, /*hung_up=*/request.sig == 0);
      if (request.sig != 0) {
        EXPECT_FALSE(session.WaitForText(kHitAnyKey, Deadline(0))) << session.Dump();
      }
    }
  }
}

TEST(EndingFaultTest, EndOfInputAnywhereEndsWithoutAKey) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    GameFolder game;
    FaultRun run(CaseName(place.name), game);
    // With a pipe as input, the test can end the input alone and leave the terminal open, so the
    // ending is still checked for a restored terminal.
    PtyOptions options = run.Marked(game.KeldomarOptions());
    options.stdin_pipe = true;
    PtySession session(options);
    ASSERT_TRUE(place.get_there(session));
    session.CloseInput();
    run.ExpectCleanEnding(session);
    // Input is not the terminal, so the ending waits for no key.
    EXPECT_FALSE(session.WaitForText(kHitAnyKey, Deadline(0))) << session.Dump();
    EXPECT_EQ(game.CommandLines().size(), 0u);
  }
}

}  // namespace
}  // namespace keldomar::tests

// Ctrl-C in the map listing that the launcher's map prompt runs: the listing ends at once
// and the prompt follows.

#include <string>

#include "action_steps.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

TEST(ListingBreakTest, CtrlCAtTheListingsPageStopEndsItAndTheMapPromptFollows) {
  GameFolder game;
  // More maps than one screen holds, so that the listing stops for a key.
  for (int i = 0; i < 200; ++i) game.Write("m" + std::to_string(1000 + i) + ".map", "map");
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 2));
  ASSERT_TRUE(Answer(session, kMapPrompt, "?"));
  ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kPauseText); })) << session.Dump();
  session.Type("\x03");
  ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kMapPrompt); })) << session.Dump();
  EXPECT_EQ(session.output().find("Press any key", session.output().find("^C")), std::string::npos)
      << "no second page";
  EXPECT_EQ(session.output().find("file(s)"), std::string::npos) << session.Dump();
  EXPECT_NE(RowStarting(session, std::string(kPauseText) + "^C"), 0) << session.Dump();
  ASSERT_TRUE(Answer(session, kMapPrompt, "EXIT"));
  ASSERT_TRUE(BackAtMenu(session, 0));
}

}  // namespace
}  // namespace keldomar::tests

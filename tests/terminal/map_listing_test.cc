// The map listing that the launcher's map prompt runs: names that try to drive the
// terminal are only shown, and Ctrl-C ends the listing at once with the prompt following.

#include <string>

#include "action_steps.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

TEST(MapListingTest, CtrlCAtTheListingsPageStopEndsItAndTheMapPromptFollows) {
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

TEST(MapListingTest, NamesMadeOfEscapeSequencesAreShownNotObeyed) {
  GameFolder game;
  // Erase the display, set the window title, write the clipboard.
  game.Write("\x1b[2J\x1b]0;owned\x07.map", "map");
  game.Write("\x1b]52;c;aGk=\x07.map", "map");
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 2));
  ASSERT_TRUE(Answer(session, kMapPrompt, "?"));
  ASSERT_TRUE(session.WaitUntil([&] { return CountRows(session, kMapHint) == 2; }))
      << session.Dump();
  EXPECT_EQ(session.RowText(1), kMapHint) << "nothing erased the screen\n" << session.Dump();
  const auto shown = [&](std::string_view name) {
    for (int row = 1; row <= 25; ++row) {
      if (session.RowText(row).find(name) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(shown("←[2J←]0;owned•.map")) << session.Dump();
  EXPECT_TRUE(shown("←]52;c;aGk=•.map")) << session.Dump();
  EXPECT_EQ(session.output().find("\x1b]"), std::string::npos) << "no operating system command";
  ASSERT_TRUE(Answer(session, kMapPrompt, "EXIT"));
  ASSERT_TRUE(BackAtMenu(session, 0));
}

}  // namespace
}  // namespace keldomar::tests

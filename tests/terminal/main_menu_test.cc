// Moving the highlight of the real keldomar's main menu with the keys a terminal sends.

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

struct Step {
  std::string_view key;
  int highlighted;  // the item highlighted once the key has been handled
};

struct KeysCase {
  const char* name;
  std::vector<Step> steps;
};

// Each step waits for its highlight before the next key goes out, so a key that does not
// move the highlight is confirmed by the moving key after it.
void RunSteps(const KeysCase& c) {
  SCOPED_TRACE(c.name);
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("after key " + std::to_string(i + 1));
    session.Type(c.steps[i].key);
    ASSERT_TRUE(WaitForMenu(session, c.steps[i].highlighted))
        << "highlighted: " << HighlightedItem(session) << "\n"
        << session.Dump();
  }
  ExpectFrameAndMenu(session, c.steps.back().highlighted);
}

TEST(MainMenuTest, UpAndDownMoveTheHighlightAndWrapAround) {
  const KeysCase cases[] = {
      {"Down moves down one item", {{kDown, 2}, {kDown, 3}}},
      {"Up from item 1 wraps to item 7", {{kUp, 7}, {kUp, 6}}},
      {"Down from item 7 wraps to item 1", {{kUp, 7}, {kDown, 1}}},
      {"seven Downs come round to item 1",
       {{kDown, 2}, {kDown, 3}, {kDown, 4}, {kDown, 5}, {kDown, 6}, {kDown, 7}, {kDown, 1}}},
      {"arrows in their ESC O form", {{kDownSs3, 2}, {kDownSs3, 3}, {kUpSs3, 2}}},
      {"capital P and H act as Down and Up", {{"P", 2}, {"P", 3}, {"H", 2}, {"H", 1}, {"H", 7}}},
  };
  for (const KeysCase& c : cases) RunSteps(c);
}

TEST(MainMenuTest, KeysWithoutAMeaningRedrawWithoutMoving) {
  struct Case {
    const char* name;
    std::string_view key;
  };
  const Case cases[] = {
      {"small h", "h"}, {"small p", "p"}, {"Escape", "\x1b"}, {"Left", kLeft}, {"Right", kRight},
      {"digit 1", "1"}, {"digit 7", "7"}, {"letter x", "x"},  {"Space", " "},
  };
  for (const Case& c : cases) {
    // A key that moved up from item 1 or down from item 2 would show after the next move.
    RunSteps({c.name, {{c.key, 1}, {kDown, 2}, {c.key, 2}, {kDown, 3}}});
  }
}

TEST(MainMenuTest, KeysTypedBeforeTheMenuAppearsAreHandled) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptions();
  options.type_ahead = std::string(kDown) + std::string(kDown) + "P";
  PtySession session(options);
  ASSERT_TRUE(WaitForMenu(session, 4)) << "highlighted: " << HighlightedItem(session) << "\n"
                                       << session.Dump();
  session.Type(kUp);
  EXPECT_TRUE(WaitForMenu(session, 3)) << session.Dump();
}

TEST(MainMenuTest, TypeAheadCanCarryThroughToTheEnd) {
  GameFolder game;
  PtyOptions options = game.KeldomarOptions();
  options.type_ahead = std::string(kUp) + std::string(kEnter) + "y" + std::string(kEnter);
  PtySession session(options);
  EXPECT_EQ(session.WaitExit(), 0) << session.Dump();
  ExpectTerminalRestored(session);
}

}  // namespace
}  // namespace keldomar::tests

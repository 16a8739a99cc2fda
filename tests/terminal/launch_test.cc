// Menu items 1, 2 and 3 in the real keldomar, through the recording interpreter and the
// real doscmd, in a copy of the fixture game folder.

#include <string>
#include <vector>

#include "action_steps.h"
#include "gtest/gtest.h"
#include "support/expected_pages.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

using Lines = std::vector<std::string>;

// Item 1 runs three copies, then a pause, then the game, and the log must show that order. Unlike
// items 2 and 3, it comes back to the menu in mode 9.
TEST(PatchedLaunchTest, CopiesPausesThenStartsTheGame) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 1));
  ASSERT_TRUE(GetThroughPause(session));
  // The game has not been started while the pause waited.
  EXPECT_EQ(game.GameRuns(), Lines{});
  ASSERT_TRUE(BackAtMenu(session, 9));
  EXPECT_EQ(game.CommandLines(),
            (Lines{kCopy000, kCopy006, kCopy009, "pause", "duke3d /xgungame.con"}));
  EXPECT_EQ(game.GameRuns(), Lines{"[/xgungame.con]"});
  // Comparing each art file with its .new source proves that the logged copies really took place.
  for (const char* number : {"000", "006", "009"}) {
    SCOPED_TRACE(number);
    const std::string art = std::string("tiles") + number + ".art";
    EXPECT_EQ(game.Read(art), game.Read(std::string("tiles") + number + ".new"));
  }
}

// Leaving at the first prompt must come before any copy, so the command log stays empty.
TEST(PatchedLaunchTest, MapChosenGoBackOnTheFirstPassRunsNothing) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 2));
  ASSERT_TRUE(Answer(session, kMapPrompt, "EXIT"));
  ASSERT_TRUE(BackAtMenu(session, 0));
  EXPECT_EQ(game.CommandLines(), Lines{});
}

TEST(PatchedLaunchTest, ListingStaysThenTheNameRunsCopiesGameAndPause) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 2));
  ASSERT_TRUE(Answer(session, kMapPrompt, "?"));
  // The second hint line is drawn after the listing, so waiting for two of them keeps the checks
  // below from reading a half-drawn screen.
  ASSERT_TRUE(session.WaitUntil([&] { return CountRows(session, kMapHint) == 2; }))
      << session.Dump();
  // The listing stands between the first prompt and the second hint line.
  const int listing = RowStarting(session, "DESERT.MAP");
  // Row 1 holds the hint and row 2 the prompt, so the listing can start no higher than row 3. A
  // name that was not found would fail here too.
  EXPECT_GT(listing, 2) << session.Dump();
  EXPECT_EQ(session.RowText(1), kMapHint);
  // Mixed case and the backslash must reach the command line and the game unchanged.
  ASSERT_TRUE(Answer(session, kMapPrompt, "Maps.Dir\\MyMap.Map"));
  ASSERT_TRUE(GetThroughPause(session));
  ASSERT_TRUE(BackAtMenu(session, 0));
  // Here the pause follows the game, whereas item 1 pauses before starting it.
  EXPECT_EQ(game.CommandLines(), (Lines{kListing, kCopy000, kCopy006, kCopy009,
                                        "duke3d -map Maps.Dir\\MyMap.Map /xgungame.con", "pause"}));
  EXPECT_EQ(game.GameRuns(), Lines{"[-map] [Maps.Dir\\MyMap.Map] [/xgungame.con]"});
}

TEST(PatchedLaunchTest, EnterAloneGivesTheEmptyMapName) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 2));
  ASSERT_TRUE(Answer(session, kMapPrompt, ""));
  ASSERT_TRUE(GetThroughPause(session));
  ASSERT_TRUE(BackAtMenu(session, 0));
  // The empty name stands between two blanks, so the command line has a double space after -map.
  EXPECT_EQ(game.CommandLines(),
            (Lines{kCopy000, kCopy006, kCopy009, "duke3d -map  /xgungame.con", "pause"}));
}

TEST(PatchedLaunchTest, FiveListingsThenGoBack) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 2));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Answer(session, kMapPrompt, "?"));
    // The next prompt stands once the listing has ended.
    ASSERT_TRUE(session.WaitUntil([&] {
      // The prompt alone could be the one just answered, so the log must also have grown by one
      // listing. After the third "?", for example, i is 2 and three lines are needed.
      return static_cast<int>(game.CommandLines().size()) == i + 1 && AtPrompt(session, kMapPrompt);
    })) << session.Dump();
  }
  ASSERT_TRUE(Answer(session, kMapPrompt, "Exit"));
  ASSERT_TRUE(BackAtMenu(session, 0));
  // Only the listings are logged, since leaving the dialogue skips the copies and the game.
  EXPECT_EQ(game.CommandLines(), Lines(5, kListing));
}

// The longest name has 98 characters. With 12 characters before it ("duke3d -map ") and 14 after
// it (" /xgungame.con"), the command line comes to 124. One more character is refused and the
// dialogue asks again.
TEST(PatchedLaunchTest, NamesAtTheLengthLimit) {
  const std::string longest(98, 'm');
  {
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(ChooseItem(session, 2));
    ASSERT_TRUE(Answer(session, kMapPrompt, longest));
    ASSERT_TRUE(GetThroughPause(session));
    ASSERT_TRUE(BackAtMenu(session, 0));
    const Lines lines = game.CommandLines();
    // This must stop the test on a wrong count, because lines[3] is read next. The three copies
    // are at 0 to 2, the game at 3 and the pause at 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "duke3d -map " + longest + " /xgungame.con");
    EXPECT_EQ(lines[3].size(), 124u);
  }
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 2));
  ASSERT_TRUE(Answer(session, kMapPrompt, longest + "m"));
  ASSERT_TRUE(session.WaitForText("Map name cannot be longer than 98 characters"))
      << session.Dump();
  ASSERT_TRUE(Answer(session, kMapPrompt, "EXIT"));
  ASSERT_TRUE(BackAtMenu(session, 0));
  EXPECT_EQ(game.CommandLines(), Lines{});
}

// The reason is compared with the whole text of a screen row, so it must match the message
// exactly.
struct Refused {
  const char* name;
  std::string typed;
  std::string reason;
};

TEST(PatchedLaunchTest, RefusedNamesRunNothingAndTheDialogueAsksAgain) {
  // Quotes round a whole answer are not what gets refused: "x,y" in quotes is reported for its
  // comma and "x y" for its blank, while a quote inside a name is reported itself. The bytes C2 A0
  // are a no-break space in UTF-8, reported by its DOS code 255.
  const Refused cases[] = {
      {"redirection", "x>out.txt", "Map name cannot contain the character >"},
      {"input", "x<in.txt", "Map name cannot contain the character <"},
      {"pipe", "x|more", "Map name cannot contain the character |"},
      {"command chain", "x&del *.*", "Map name cannot contain the character &"},
      {"escape", "x^", "Map name cannot contain the character ^"},
      {"variable", "%COMSPEC%", "Map name cannot contain the character %"},
      {"delayed variable", "!x!", "Map name cannot contain the character !"},
      {"quote", "x\"y", "Map name cannot contain the character \""},
      {"group", "(x)", "Map name cannot contain the character ("},
      {"separator", "x;y", "Map name cannot contain the character ;"},
      {"quoted comma", "\"x,y\"", "Map name cannot contain the character ,"},
      {"equals", "x=y", "Map name cannot contain the character ="},
      {"back quote", "x`y`", "Map name cannot contain the character `"},
      {"tab", "x\ty", "Map name cannot contain the character of code 9"},
      {"code 255", "x\xC2\xA0y", "Map name cannot contain the character of code 255"},
      {"blank", "\"x y\"", "Map name cannot contain blanks"},
      {"switch", "-nosound", "Map name cannot begin with -"},
      {"slash switch", "/xother.con", "Map name cannot begin with /"},
      {"trailing backslash", "maps\\", "Map name cannot end with \\"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(ChooseItem(session, 2));
    ASSERT_TRUE(Answer(session, kMapPrompt, c.typed));
    // The first hint belongs to the opening prompt and the second to the repeated one, so two
    // hints mean the refusal has been shown.
    ASSERT_TRUE(session.WaitUntil([&] { return CountRows(session, kMapHint) == 2; }))
        << session.Dump();
    // The hint is on row 1 and the prompt with its answer on row 2, which puts the reason on row
    // 3.
    EXPECT_EQ(session.RowText(3), c.reason) << session.Dump();
    EXPECT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kMapPrompt); }));
    ASSERT_TRUE(Answer(session, kMapPrompt, "EXIT"));
    ASSERT_TRUE(BackAtMenu(session, 0));
    EXPECT_EQ(game.CommandLines(), Lines{});
    EXPECT_EQ(game.GameRuns(), Lines{});
  }
}

// Holds one dialogue of item 3 and its expected effects: lines are the commands given to the
// interpreter, runs the arguments the game received. A run of "" is a start without arguments, and
// an empty list means no start.
struct PlainCase {
  const char* name;
  std::vector<std::pair<std::string_view, std::string>> answers;  // prompt, answer
  bool pause;
  Lines lines;
  Lines runs;
};

// Item 3 starts the game without copying art or adding /xgungame.con. Plain "n" runs it with no
// pause, and a map name adds -map and a pause afterwards. Answers such as "yes", a space or Enter
// alone run nothing and lead back to the menu.
TEST(PlainLaunchTest, AnswersRunTheGameWithOrWithoutAMap) {
  // Without the 14 characters of " /xgungame.con" the name may be 14 longer than in item 2: 12 +
  // 112 again gives 124.
  const std::string longest(112, 'm');
  const PlainCase cases[] = {
      {"n", {{kUseMapPrompt, "n"}}, false, {"duke3d"}, {""}},
      {"Y and a name",
       {{kUseMapPrompt, "Y"}, {kMapPrompt, "e1l1.map"}},
       true,
       {"duke3d -map e1l1.map", "pause"},
       {"[-map] [e1l1.map]"}},
      {"y and Enter",
       {{kUseMapPrompt, "y"}, {kMapPrompt, ""}},
       true,
       {"duke3d -map ", "pause"},
       {"[-map]"}},
      {"Y and Exit", {{kUseMapPrompt, "Y"}, {kMapPrompt, "Exit"}}, false, {}, {}},
      {"112 characters",
       {{kUseMapPrompt, "y"}, {kMapPrompt, longest}},
       true,
       {"duke3d -map " + longest, "pause"},
       {"[-map] [" + longest + "]"}},
      {"113 characters refused",
       {{kUseMapPrompt, "y"}, {kMapPrompt, longest + "m"}, {kMapPrompt, "EXIT"}},
       false,
       {},
       {}},
      {"accented letters reach the game as UTF-8",
       {{kUseMapPrompt, "Y"}, {kMapPrompt, "caf\xC3\xA9.map"}},
       true,
       {"duke3d -map caf\xC3\xA9.map", "pause"},
       {"[-map] [caf\xC3\xA9.map]"}},
      {"yes", {{kUseMapPrompt, "yes"}}, false, {}, {}},
      {"space alone", {{kUseMapPrompt, " "}}, false, {}, {}},
      {"Enter alone", {{kUseMapPrompt, ""}}, false, {}, {}},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(ChooseItem(session, 3));
    ASSERT_TRUE(AnswerAll(session, c.answers));
    // Waiting for a pause in the other cases would fail, as none is run there.
    if (c.pause) {
      ASSERT_TRUE(GetThroughPause(session));
    }
    ASSERT_TRUE(BackAtMenu(session, 0));
    EXPECT_EQ(game.CommandLines(), c.lines);
    EXPECT_EQ(game.GameRuns(), c.runs);
  }
}

}  // namespace
}  // namespace keldomar::tests

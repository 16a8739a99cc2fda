// Menu item 5 in the real keldomar: the backup copies, the declines, and the backup that a
// copy of the patch's art would have destroyed.

#include <string>
#include <vector>

#include "action_steps.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {
namespace {

using Lines = std::vector<std::string>;

const std::string kBackup000 = "copy tiles000.art tilkes000.bak";
const std::string kBackup006 = "copy tiles006.art tilkes006.bak";
const std::string kBackup009 = "copy tiles009.art tilkes009.bak";
const Lines kWarning = {"It is important that you back up your art files because",
                        "This patch overwrites some of them"};
constexpr std::string_view kAnnouncement =
    "Backing up tiles000.art, tiles006.art, and tiles009.art";
constexpr std::string_view kClosing = "Backup filenames have BAK extensions";

TEST(BackupTest, OnlyNDeclines) {
  for (const char* answer : {"n", "N"}) {
    SCOPED_TRACE(answer);
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(ChooseItem(session, 5));
    ASSERT_TRUE(Answer(session, kContinuePrompt, answer));
    ASSERT_TRUE(BackAtMenu(session, 9));
    EXPECT_EQ(game.CommandLines(), Lines{});
    EXPECT_EQ(game.Read("tilkes000.bak"), std::nullopt);
  }
}

// Leaves the display in mode 0 through item 3 answered with a word it ignores.
void SwitchToTextMode(PtySession& session) {
  ASSERT_TRUE(ChooseItem(session, 3));
  ASSERT_TRUE(Answer(session, kUseMapPrompt, "x"));
  ASSERT_TRUE(BackAtMenu(session, 0));
}

TEST(BackupTest, OtherAnswersCopyAllThreeInModes9And0) {
  struct Case {
    const char* answer;
    int mode;
  };
  for (const Case& c : {Case{"", 9}, Case{"y", 9}, Case{"No", 9}, Case{"y", 0}}) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\", mode " + std::to_string(c.mode));
    GameFolder game;
    PtySession session(game.KeldomarOptions());
    if (c.mode == 0) SwitchToTextMode(session);
    ASSERT_TRUE(ChooseItem(session, 5));
    ASSERT_TRUE(Answer(session, kContinuePrompt, c.answer));
    ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kPauseText); })) << session.Dump();
    EXPECT_EQ(session.RowText(1), kWarning[0]);
    EXPECT_EQ(session.RowText(2), kWarning[1]);
    std::string answered = std::string(kContinuePrompt) + c.answer;
    answered.erase(answered.find_last_not_of(' ') + 1);  // as the terminal row reads
    EXPECT_EQ(session.RowText(3), answered);
    EXPECT_EQ(session.RowText(4), kAnnouncement);
    // Each copy reports itself; the closing line stands right above the pause.
    EXPECT_EQ(session.RowText(session.cursor_row() - 1), kClosing) << session.Dump();
    EXPECT_EQ(session.Cell(4, 1).fg, AnsiForDos(7));
    session.Type(" ");
    ASSERT_TRUE(BackAtMenu(session, c.mode));
    // Item 3 answered "x" ran nothing, so these are the backup's lines alone.
    EXPECT_EQ(game.CommandLines(), (Lines{kBackup000, kBackup006, kBackup009, "pause"}));
    for (const char* number : {"000", "006", "009"}) {
      SCOPED_TRACE(number);
      EXPECT_EQ(game.Read(std::string("tilkes") + number + ".bak"),
                game.Read(std::string("tiles") + number + ".art"));
    }
  }
}

TEST(BackupTest, KeepsTheGamesArtInTheBackupAfterAPatchedLaunch) {
  GameFolder game;
  const auto game_art = game.Read("tiles000.art");
  ASSERT_TRUE(game_art);
  game.Write("tilkes000.bak", *game_art);
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 1));
  ASSERT_TRUE(GetThroughPause(session));
  ASSERT_TRUE(BackAtMenu(session, 9));
  ASSERT_EQ(game.Read("tiles000.art"), game.Read("tiles000.new"));

  ASSERT_TRUE(ChooseItem(session, 5));
  ASSERT_TRUE(Answer(session, kContinuePrompt, "y"));
  ASSERT_TRUE(session.WaitUntil([&] { return AtPrompt(session, kPauseText); })) << session.Dump();
  EXPECT_EQ(session.RowText(5),
            "tiles000.art holds the patch's art: the existing backup tilkes000.bak was kept");
  EXPECT_EQ(session.RowText(session.cursor_row() - 1), kClosing) << session.Dump();
  session.Type(" ");
  ASSERT_TRUE(BackAtMenu(session, 9));

  const Lines lines = game.CommandLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(Lines(lines.begin() + 5, lines.end()), (Lines{kBackup006, kBackup009, "pause"}));
  EXPECT_EQ(game.Read("tilkes000.bak"), game_art);
  // Without a backup of their own, the other two are copied as always.
  EXPECT_EQ(game.Read("tilkes006.bak"), game.Read("tiles006.art"));
  EXPECT_EQ(game.Read("tilkes009.bak"), game.Read("tiles009.art"));
}

}  // namespace
}  // namespace keldomar::tests

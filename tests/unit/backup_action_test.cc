// Menu item 5 on a real console in a temporary folder: the backup copies, and the backup
// that a copy of the patch's art would destroy.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "prepare/art_backup.h"
#include "prepare/backup_commands.h"
#include "support/screen_text.h"

namespace keldomar {
namespace {

using tests::Lines;
using tests::ReadFile;
using tests::RowText;
using tests::WriteFile;

const std::string kBackup000 = "copy tiles000.art tilkes000.bak";
const std::string kBackup006 = "copy tiles006.art tilkes006.bak";
const std::string kBackup009 = "copy tiles009.art tilkes009.bak";

struct BackupActionTest : tests::ActionFixture {
  tests::TempFolder folder;
};

TEST_F(BackupActionTest, OnlyNDeclines) {
  struct Case {
    std::string keys;
    Lines lines;
  };
  const Lines all = {kBackup000, kBackup006, kBackup009, "pause"};
  const Case cases[] = {
      {"n\r", {}}, {"N\r", {}}, {"\r", all}, {"y\r", all}, {"No\r", all}, {"nn\r", all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    tests::FakeTerminal keys;
    tests::RecordingRunner lines;
    Console fresh(keys, lines);
    keys.Type(c.keys);
    BackupArt(fresh);
    EXPECT_EQ(lines.lines(), c.lines);
  }
}

TEST_F(BackupActionTest, SameLinesInModes9And0) {
  for (int mode : {9, 0}) {
    SCOPED_TRACE(mode);
    tests::FakeTerminal keys;
    tests::RecordingRunner lines;
    Console fresh(keys, lines);
    keys.set_interactive(true);
    keys.set_cursor_after_command(5, 1);  // each copy's message ends on row 4
    fresh.SetDisplayMode(mode);
    keys.Type("y\r");
    BackupArt(fresh);
    const Screen& screen = fresh.screen();
    EXPECT_EQ(RowText(screen, 1), "It is important that you back up your art files because");
    EXPECT_EQ(RowText(screen, 2), "This patch overwrites some of them");
    EXPECT_EQ(RowText(screen, 3), "Do you want to continue? y");
    EXPECT_EQ(RowText(screen, 4), "Backing up tiles000.art, tiles006.art, and tiles009.art");
    EXPECT_EQ(RowText(screen, 5), "Backup filenames have BAK extensions");
    EXPECT_EQ(screen.At(1, 1).fg, 7);
    EXPECT_EQ(screen.At(5, 1).fg, 7);
    EXPECT_EQ(screen.mode(), mode);
    EXPECT_EQ(lines.lines(), (Lines{kBackup000, kBackup006, kBackup009, "pause"}));
  }
}

TEST_F(BackupActionTest, DeclineShowsNothingAfterThePrompt) {
  Run(BackupArt, "N\r");
  EXPECT_EQ(RowText(console.screen(), 3), "Do you want to continue? N");
  EXPECT_EQ(RowText(console.screen(), 4), "");
}

TEST_F(BackupActionTest, KeepsABackupThatTheCopyWouldReplaceWithThePatchsArt) {
  // 000: a patched launch put the patch's art in place, the backup holds the game's (the
  // names in another case are the same files); 006: the game's art, backed up before;
  // 009: the patch's art and no backup yet; all others copy as always.
  WriteFile("TILES000.ART", "patch 000");
  WriteFile("tiles000.new", "patch 000");
  WriteFile("Tilkes000.Bak", "game 000");
  WriteFile("tiles006.art", "game 006");
  WriteFile("tiles006.new", "patch 006");
  WriteFile("tilkes006.bak", "older 006");
  WriteFile("tiles009.art", "patch 009");
  WriteFile("tiles009.new", "patch 009");
  terminal.set_interactive(true);
  terminal.set_cursor_after_command(6, 1);
  Run(BackupArt, "\r");
  EXPECT_EQ(runner.lines(), (Lines{kBackup006, kBackup009, "pause"}));
  EXPECT_EQ(ReadFile("Tilkes000.Bak"), "game 000");
  const Screen& screen = console.screen();
  EXPECT_EQ(RowText(screen, 5),
            "tiles000.art holds the patch's art: the existing backup tilkes000.bak was kept");
  EXPECT_EQ(RowText(screen, 6), "Backup filenames have BAK extensions");
}

TEST_F(BackupActionTest, CopiesWhenTheBackupAlreadyHoldsTheSameArt) {
  for (const char* number : {"000", "006", "009"}) {
    WriteFile(std::string("tiles") + number + ".art", "patch");
    WriteFile(std::string("tiles") + number + ".new", "patch");
    WriteFile(std::string("tilkes") + number + ".bak", "patch");
  }
  Run(BackupArt, "y\r");
  EXPECT_EQ(runner.lines(), (Lines{kBackup000, kBackup006, kBackup009, "pause"}));
}

TEST(BackupCommandsTest, NamesOfCopy) {
  EXPECT_EQ(NamesOfCopy(BackupArtCommands[1]).source, "tiles006.art");
  EXPECT_EQ(NamesOfCopy(BackupArtCommands[1]).target, "tilkes006.bak");
}

}  // namespace
}  // namespace keldomar

// Menu item 5 on a real console over the test double's folder: the backup copies, and the
// backup that a copy of the patch's art would destroy.

#include <gtest/gtest.h>

#include "prepare/art_backup.h"
#include "prepare/backup_commands.h"
#include "support/console_rig.h"
#include "support/screen_text.h"

namespace keldomar {
namespace {

using tests::Lines;
using tests::RowText;

// The lines are compared whole, so the spelling of the targets, tilkes, is part of what the tests
// fix.
const std::string kBackup000 = "copy tiles000.art tilkes000.bak";
const std::string kBackup006 = "copy tiles006.art tilkes006.bak";
const std::string kBackup009 = "copy tiles009.art tilkes009.bak";

using BackupActionTest = tests::ConsoleTest;

// Just a single n or N declines. An empty answer, No and nn all go on to the copies, so the answer
// is compared whole and not by its first letter.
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
    // A new rig for each case, as the runner's list would otherwise still hold the lines of the
    // cases before.
    tests::ConsoleRig rig;
    rig.terminal.Type(c.keys);
    BackupArt(rig.console);
    EXPECT_EQ(rig.runner.lines(), c.lines);
  }
}

TEST_F(BackupActionTest, SameLinesInModes9And0) {
  for (int mode : {9, 0}) {
    SCOPED_TRACE(mode);
    tests::ConsoleRig rig;
    rig.terminal.set_interactive(true);
    // The commands are only recorded, so the test says where they leave the cursor; the closing
    // text is then expected on that row, 5.
    rig.terminal.set_cursor_after_command(5, 1);  // each copy's message ends on row 4
    rig.console.SetDisplayMode(mode);
    rig.terminal.Type("y\r");
    BackupArt(rig.console);
    const Screen& screen = rig.console.screen();
    EXPECT_EQ(RowText(screen, 1), "It is important that you back up your art files because");
    EXPECT_EQ(RowText(screen, 2), "This patch overwrites some of them");
    EXPECT_EQ(RowText(screen, 3), "Do you want to continue? y");
    EXPECT_EQ(RowText(screen, 4), "Backing up tiles000.art, tiles006.art, and tiles009.art");
    EXPECT_EQ(RowText(screen, 5), "Backup filenames have BAK extensions");
    EXPECT_EQ(screen.At(1, 1).fg, 7);
    EXPECT_EQ(screen.At(5, 1).fg, 7);
    EXPECT_EQ(screen.mode(), mode);
    EXPECT_EQ(rig.runner.lines(), (Lines{kBackup000, kBackup006, kBackup009, "pause"}));
  }
}

TEST_F(BackupActionTest, DeclineShowsNothingAfterThePrompt) {
  // Row 4 is where the list of files being backed up would stand after any other answer.
  Run(BackupArt, "N\r");
  EXPECT_EQ(RowText(console.screen(), 3), "Do you want to continue? N");
  EXPECT_EQ(RowText(console.screen(), 4), "");
}

// A copy is left out when the .art file equals its .new file and an existing .bak differs from
// both, since the copy would then lose the only game art. If one of these conditions fails, the
// copy runs, even over an older backup as for 006.
TEST_F(BackupActionTest, KeepsABackupThatTheCopyWouldReplaceWithThePatchsArt) {
  // 000: a patched launch put the patch's art in place, the backup holds the game's; 006:
  // the game's art, backed up before; 009: the patch's art and no backup yet; all others
  // copy as always.
  folder.Add("tiles000.art", "patch 000");
  folder.Add("tiles000.new", "patch 000");
  folder.Add("tilkes000.bak", "game 000");
  folder.Add("tiles006.art", "game 006");
  folder.Add("tiles006.new", "patch 006");
  folder.Add("tilkes006.bak", "older 006");
  folder.Add("tiles009.art", "patch 009");
  folder.Add("tiles009.new", "patch 009");
  terminal.set_interactive(true);
  // One row lower than in the test above: the message about the kept backup takes row 5, so the
  // closing text moves to row 6.
  terminal.set_cursor_after_command(6, 1);
  Run(BackupArt, "\r");
  // Leaving out one copy stops neither the later ones nor the pause.
  EXPECT_EQ(runner.lines(), (Lines{kBackup006, kBackup009, "pause"}));
  const Screen& screen = console.screen();
  EXPECT_EQ(RowText(screen, 5),
            "tiles000.art holds the patch's art: the existing backup tilkes000.bak was kept");
  EXPECT_EQ(RowText(screen, 6), "Backup filenames have BAK extensions");
}

// Here .art equals .new as well, but .bak has the same bytes, so replacing it loses nothing and no
// copy is left out.
TEST_F(BackupActionTest, CopiesWhenTheBackupAlreadyHoldsTheSameArt) {
  for (const char* number : {"000", "006", "009"}) {
    folder.Add(std::string("tiles") + number + ".art", "patch");
    folder.Add(std::string("tiles") + number + ".new", "patch");
    folder.Add(std::string("tilkes") + number + ".bak", "patch");
  }
  Run(BackupArt, "y\r");
  EXPECT_EQ(runner.lines(), (Lines{kBackup000, kBackup006, kBackup009, "pause"}));
}

// Index 1 is the second command, whose line is split into the file read and the file written.
TEST(BackupCommandsTest, NamesOfCopy) {
  EXPECT_EQ(NamesOfCopy(BackupArtCommands[1]).source, "tiles006.art");
  EXPECT_EQ(NamesOfCopy(BackupArtCommands[1]).target, "tilkes006.bak");
}

}  // namespace
}  // namespace keldomar

// Menu item 4 on a real console in a temporary folder: RUNIT.BAT byte for byte, and the
// paths that must leave an old file as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include "prepare/batch_file.h"
#include "support/console_rig.h"
#include "support/expected_pages.h"
#include "support/screen_text.h"
#include "support/temp_folder.h"

namespace keldomar {
namespace {

using tests::FolderNames;
using tests::Lines;
using tests::ReadFile;
using tests::RowText;
using tests::WriteFile;

// The lines that every batch file starts with; only the last line depends on the answers.
const std::string kHead(tests::kExpectedBatchHead);

// 257 bytes, more than the largest expected file of 236, so a rewrite that failed to cut the old
// content off would leave a tail that the comparisons catch.
const std::string kOldFile =
    "@echo off\r\nold content that is longer than any new file" + std::string(200, 'x') + "\r\n";

// This folder hides the one inherited from ConsoleTest. It is a real directory and is made current
// because the tests name RUNIT.BAT without a path.
struct BatchFileActionTest : tests::ConsoleTest {
  BatchFileActionTest() { folder.MakeCurrent(); }
  tests::TempFolder folder;
};

TEST_F(BatchFileActionTest, WritesTheSixLines) {
  struct Case {
    const char* name;
    std::string keys;
    std::string last_line;
    std::size_t size;
    Lines lines;
  };
  // The sizes check the expected texts themselves: the head is 110 bytes, so N gives 110 + 20 + 2
  // for the line end = 132. An empty map name keeps both spaces around it, ? runs the listing and
  // asks again, and 98 characters is the longest name accepted here.
  const Case cases[] = {
      {"N", "N\r", "duke3d /xgungame.con", 132, {"pause"}},
      {"n", "n\r", "duke3d /xgungame.con", 132, {"pause"}},
      {"Y and 8 characters", "Y\re1l1.map\r", "duke3d -map e1l1.map /xgungame.con", 146, {"pause"}},
      {"y and Enter", "y\r\r", "duke3d -map  /xgungame.con", 138, {"pause"}},
      {"Y, listing, name",
       "Y\r?\rMy.Map\r",
       "duke3d -map My.Map /xgungame.con",
       144,
       {"DIR *.MAP /W /P", "pause"}},
      {"98 characters",
       "y\r" + std::string(98, 'm') + "\r",
       "duke3d -map " + std::string(98, 'm') + " /xgungame.con",
       236,
       {"pause"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A longer old file in another case is the same file: replaced, no trailing bytes.
    WriteFile("runit.bat", kOldFile);
    tests::ConsoleRig rig;
    rig.terminal.Type(c.keys);
    MakeBatchFile(rig.console);
    const std::string content = ReadFile("runit.bat").value_or("<missing>");
    EXPECT_EQ(content, kHead + c.last_line + "\r\n");
    EXPECT_EQ(content.size(), c.size);
    // The old spelling of the name survives, and no second or temporary file stays behind.
    EXPECT_EQ(FolderNames(), Lines{"runit.bat"});
    EXPECT_EQ(rig.runner.lines(), c.lines);
    std::filesystem::remove("runit.bat");
  }
}

TEST_F(BatchFileActionTest, NewFileAndWhatTheScreenShows) {
  terminal.set_interactive(true);
  terminal.set_cursor_after_command(3, 1);
  console.SetDisplayMode(9);
  Run(MakeBatchFile, "N\r");
  // With no old file to take the spelling from, the name is written in capitals.
  EXPECT_EQ(ReadFile("RUNIT.BAT"), kHead + "duke3d /xgungame.con\r\n");
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.mode(), kTextMode);
  // The question was cleared away once the file was written.
  EXPECT_EQ(RowText(screen, 1), "Batch file made. To run, just type 'runit'");
  EXPECT_EQ(screen.At(1, 1).fg, 7);
  EXPECT_EQ(RowText(screen, 2), "");
  EXPECT_EQ(runner.lines(), Lines{"pause"});
}

TEST_F(BatchFileActionTest, SilentReturnsLeaveTheOldFile) {
  // Three ways to end without a file: exit in any case at the map question, a first answer other
  // than a single y or n (so no is not N), and names that are refused. After a refused name, a|b
  // or one of 99 characters, the question comes again, so those cases need an exit of their own.
  const std::string cases[] = {"Y\rExit\r",
                               "y\rEXIT\r",
                               "yes\r",
                               "no\r",
                               "\r",
                               " \r",
                               "x\r",
                               "Y\ra|b\rexit\r",
                               "y\r" + std::string(99, 'm') + "\rEXIT\r"};
  for (const std::string& keys_typed : cases) {
    SCOPED_TRACE(keys_typed);
    WriteFile("RUNIT.BAT", kOldFile);
    tests::ConsoleRig rig;
    rig.console.SetDisplayMode(9);
    rig.terminal.Type(keys_typed);
    MakeBatchFile(rig.console);
    EXPECT_EQ(ReadFile("RUNIT.BAT"), kOldFile);
    EXPECT_EQ(FolderNames(), Lines{"RUNIT.BAT"});
    EXPECT_EQ(rig.runner.lines(), Lines{});
    // Text mode is in force even when nothing was written, so the switch does not depend on the
    // file.
    EXPECT_EQ(rig.console.screen().mode(), kTextMode);
  }
}

TEST_F(BatchFileActionTest, AnswerWithoutMapShowsNothingMore) {
  Run(MakeBatchFile, "yes\r");
  const Screen& screen = console.screen();
  EXPECT_EQ(RowText(screen, 1), "Creating Batch file to launch Duke3D");
  EXPECT_EQ(RowText(screen, 2), "Use a map? yes");
  EXPECT_EQ(RowText(screen, 3), "");
}

TEST_F(BatchFileActionTest, UnwritableFolderIsFatalAndKeepsTheOldFile) {
  // Root is not held back by permission bits, so the write would succeed and the test would fail
  // for no reason.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  WriteFile("RUNIT.BAT", kOldFile);
  // Only the folder loses its write permission, not RUNIT.BAT itself. Writing straight into the
  // old file would still work and reach FAIL, so the expected error has to come from a step that
  // adds or renames an entry in the folder, before the old content is touched.
  std::filesystem::permissions(
      folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  terminal.Type("N\r");
  try {
    MakeBatchFile(console);
    FAIL() << "the file was written";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message(), "Path/File access error");
  }
  EXPECT_EQ(ReadFile("RUNIT.BAT"), kOldFile);
  EXPECT_EQ(FolderNames(), Lines{"RUNIT.BAT"});
  // The error leaves before the pause, so no command has run.
  EXPECT_EQ(runner.lines(), Lines{});
}

}  // namespace
}  // namespace keldomar

// Menu item 4 in the real keldomar: RUNIT.BAT byte for byte, the file run by doscmd, and
// the failures that must leave the old file whole.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string kHead(kExpectedBatchHead);
// At over 300 bytes this is longer than the longest file expected below (147), so writing over it
// without truncating would leave a tail that the comparison shows.
const std::string kOldFile =
    "@echo off\r\nrem an older file, longer than any new one\r\n" + std::string(300, 'x') + "\r\n";

// Sorted because a directory iterator gives no fixed order. Comparing the lists from before and
// after a run also shows a stray file left beside RUNIT.BAT.
Lines FolderNames(const std::string& folder) {
  Lines names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One run of item 4 and what it must leave behind. `size` is written out as a number, so a change
// in kHead, which the content check would follow, still fails. For "N" the last line has 20
// characters and CR LF, which leaves 110 of the 132 bytes for the head.
struct Written {
  const char* name;
  std::vector<std::pair<std::string_view, std::string>> answers;  // prompt, answer
  std::string last_line;
  std::size_t size;
  Lines lines;
};

TEST(BatchFileTest, WritesRunitByteForByte) {
  const Written cases[] = {
      {"N", {{kUseMapPrompt, "N"}}, "duke3d /xgungame.con", 132, {"pause"}},
      {"n", {{kUseMapPrompt, "n"}}, "duke3d /xgungame.con", 132, {"pause"}},
      {"Y and 8 characters",
       {{kUseMapPrompt, "Y"}, {kMapPrompt, "E1L1.MAP"}},
       "duke3d -map E1L1.MAP /xgungame.con",
       146,
       {"pause"}},
      {"y and Enter",
       {{kUseMapPrompt, "y"}, {kMapPrompt, ""}},
       "duke3d -map  /xgungame.con",
       138,
       {"pause"}},
      {"Y, listing, name",
       {{kUseMapPrompt, "Y"}, {kMapPrompt, "?"}, {kMapPrompt, "mymap.map"}},
       "duke3d -map mymap.map /xgungame.con",
       147,
       {"DIR *.MAP /W /P", "pause"}},
  };
  for (const Written& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    // A longer old file in another case: the same file to DOS, replaced with no tail left.
    game.Write("runit.bat", kOldFile);
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(ChooseItem(session, 4));
    ASSERT_TRUE(AnswerAll(session, c.answers));
    // The message has to stand on the first row before the pause is answered, since the key press
    // takes the program back to the menu.
    ASSERT_TRUE(session.WaitUntil([&] { return session.RowText(1) == kMade; })) << session.Dump();
    ASSERT_TRUE(GetThroughPause(session));
    ASSERT_TRUE(BackAtMenu(session, 0));
    const std::string content = game.Read("runit.bat").value_or("(missing)");
    EXPECT_EQ(content, kHead + c.last_line + "\r\n");
    EXPECT_EQ(content.size(), c.size);
    // The new content went into the lower-case name that was there; on a file system that tells
    // case apart, a second file in capitals would be found here.
    EXPECT_EQ(game.Read("RUNIT.BAT"), std::nullopt);
    EXPECT_EQ(game.CommandLines(), c.lines);
  }
}

// Three ways back to the menu without a file: the word for leaving in mixed case at the map
// prompt, and two answers to the first question that are neither Y nor N.
TEST(BatchFileTest, SilentReturnsLeaveTheOldFileAsItWas) {
  const std::vector<std::pair<std::string_view, std::string>> cases[] = {
      {{kUseMapPrompt, "Y"}, {kMapPrompt, "Exit"}},
      {{kUseMapPrompt, "yes"}},
      {{kUseMapPrompt, ""}},
  };
  for (const auto& answers : cases) {
    SCOPED_TRACE(answers.back().second);
    GameFolder game;
    game.Write("RUNIT.BAT", kOldFile);
    // Listed after the old file is written and before the program starts, so a difference later is
    // the program's doing.
    const Lines before = FolderNames(game.path());
    PtySession session(game.KeldomarOptions());
    ASSERT_TRUE(ChooseItem(session, 4));
    ASSERT_TRUE(AnswerAll(session, answers));
    ASSERT_TRUE(BackAtMenu(session, 0));
    EXPECT_EQ(game.Read("RUNIT.BAT"), kOldFile);
    EXPECT_EQ(FolderNames(game.path()), before);
    EXPECT_EQ(game.CommandLines(), Lines{});
  }
}

TEST(BatchFileTest, DoscmdRunsTheFileLikeAPatchedLaunch) {
  // The file holds the name in code page 437; the game gets it as the launch gives it.
  const struct {
    std::string name;
    std::string game_run;
  } cases[] = {
      {"DESERT.MAP", "[-map] [DESERT.MAP] [/xgungame.con]"},
      {"é1.map", "[-map] [é1.map] [/xgungame.con]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    {
      // The block ends the menu session before doscmd starts in the same folder.
      PtySession session(game.KeldomarOptions());
      ASSERT_TRUE(ChooseItem(session, 4));
      ASSERT_TRUE(Answer(session, kUseMapPrompt, "Y"));
      ASSERT_TRUE(Answer(session, kMapPrompt, c.name));
      ASSERT_TRUE(GetThroughPause(session));
      ASSERT_TRUE(BackAtMenu(session, 0));
    }
    // Making the batch file must not have put the patch's art in place yet; otherwise the equal
    // files at the end would prove nothing about doscmd.
    ASSERT_NE(game.Read("tiles000.art"), game.Read("tiles000.new"));
    PtyOptions options = game.KeldomarOptions();
    options.argv = {DOSCMD_BIN, "/C", "runit"};
    PtySession runit(options);
    EXPECT_EQ(runit.WaitExit(), 0) << runit.Dump();
    // One run in all: item 4 itself did not start the game, and the batch file started it once.
    EXPECT_EQ(game.GameRuns(), Lines{c.game_run});
    for (const char* number : {"000", "006", "009"}) {
      SCOPED_TRACE(number);
      EXPECT_EQ(game.Read(std::string("tiles") + number + ".art"),
                game.Read(std::string("tiles") + number + ".new"));
    }
  }
}

// The counterpart of the "é1.map" case above, through item 2: both expect the same argument text,
// so a change in how one path converts the name shows as a difference between the tests.
TEST(BatchFileTest, TheNameReachesTheGameAsThePatchedLaunchGivesIt) {
  GameFolder game;
  PtySession session(game.KeldomarOptions());
  ASSERT_TRUE(ChooseItem(session, 2));
  ASSERT_TRUE(Answer(session, kMapPrompt, "é1.map"));
  ASSERT_TRUE(GetThroughPause(session));
  ASSERT_TRUE(BackAtMenu(session, 0));
  EXPECT_EQ(game.GameRuns(), Lines{"[-map] [é1.map] [/xgungame.con]"});
}

// Chooses item 4, answers "N" and expects the fatal report with `message`, then the end
// with exit status 1 and the terminal restored.
void ExpectFatalWrite(PtySession& session, std::string_view message) {
  // A failed ASSERT leaves this helper but not the test that called it, which goes on to its own
  // checks of the folder.
  ASSERT_TRUE(ChooseItem(session, 4));
  ASSERT_TRUE(Answer(session, kUseMapPrompt, "N"));
  ASSERT_TRUE(WaitForFatalReport(session, message)) << session.Dump();
  session.Type(" ");
  EXPECT_EQ(session.WaitExit(), 1) << session.Dump();
  ExpectTerminalRestored(session);
}

TEST(BatchFileFailureTest, ReadOnlyFolderIsFatalAndKeepsTheOldFile) {
  GameFolder game;
  game.Write("RUNIT.BAT", kOldFile);
  PtyOptions options = game.KeldomarOptions();
  if (geteuid() == 0) {
    // Root writes anywhere: the program runs as nobody for this test.
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop root";
    // The program's new user must be able to pass through the parent folder to reach the game
    // folder.
    fs::permissions(fs::path(game.path()).parent_path(),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    // Goes in front of the program's own command line: setpriv changes the user and group, then
    // runs the rest.
    options.argv.insert(options.argv.begin(),
                        {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  const Lines before = FolderNames(game.path());
  // Taken away for owner, group and others alike, after the old file is in place, so no new entry
  // can be made and none renamed or removed.
  fs::permissions(game.path(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  {
    PtySession session(options);
    ExpectFatalWrite(session, "Path/File access error");
  }
  // Removing a folder's entries needs write permission on the folder, so the owner gets it back
  // before the game folder goes.
  fs::permissions(game.path(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(game.Read("RUNIT.BAT"), kOldFile);
  EXPECT_EQ(FolderNames(game.path()), before);
}

TEST(BatchFileFailureTest, WriteProtectedFileIsFatalAndKept) {
  // A rename needs only a writable folder: the protection is on the file itself.
  constexpr unsigned kNobody = 65534;
  // Root passes the system's own permission checks, so in the first case a root run is refused
  // just when the program heeds the file's mode. The other two cases need a real change of user.
  const struct {
    const char* name;
    unsigned mode;
    bool as_nobody;  // the program runs as nobody (a root test run only)
    bool nobodys_file;
  } cases[] = {
      {"read-only, as whoever runs the tests (root too)", 0444, false, false},
      {"read-only, as its owner", 0444, true, true},
      {"another user's file", 0644, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    game.Write("RUNIT.BAT", kOldFile);
    const fs::path runit = fs::path(game.path()) / "RUNIT.BAT";
    PtyOptions options = game.KeldomarOptions();
    if (c.as_nobody) {
      // Giving a file away and changing user take root, so without it, or without setpriv, these
      // cases are passed over and the first still counts.
      if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) continue;
      fs::permissions(fs::path(game.path()).parent_path(), static_cast<fs::perms>(0755));
      // Open to everyone, so that the refusal can come from the file's protection and not from the
      // folder.
      fs::permissions(game.path(), static_cast<fs::perms>(0777));
      // Without this the file stays with root, and mode 0644 lets nobody read it but not write it.
      if (c.nobodys_file) {
        ASSERT_EQ(chown(runit.c_str(), kNobody, kNobody), 0);
      }
      options.argv.insert(options.argv.begin(),
                          {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    fs::permissions(runit, static_cast<fs::perms>(c.mode));
    const Lines before = FolderNames(game.path());
    {
      PtySession session(options);
      ExpectFatalWrite(session, "Path/File access error");
    }
    EXPECT_EQ(game.Read("RUNIT.BAT"), kOldFile);
    // Equal content is not enough: a file replaced by a fresh one, or made writable on the way,
    // could show here by its mode.
    EXPECT_EQ(fs::status(runit).permissions(), static_cast<fs::perms>(c.mode));
    EXPECT_EQ(FolderNames(game.path()), before);
  }
}

// A tmpfs of a few pages mounted over a folder for one test.
class SmallDisk {
 public:
  // Mounting needs privileges a test run may lack, so a failure is kept as text for the skip
  // message and not thrown.
  explicit SmallDisk(std::string folder) : folder_(std::move(folder)) {
    if (mount("keldomar-test", folder_.c_str(), "tmpfs", 0, "size=16k,mode=0755") == 0) {
      mounted_ = true;
    } else {
      error_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    // Detaching takes the mount out of the folder tree at once, even if something still has a file
    // open on it.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same folder a second time.
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

  // Fills what room is left with one file.
  void Fill(const std::string& name) const {
    std::ofstream out(folder_ + "/" + name, std::ios::binary);
    const std::string page(4096, 'f');
    while (out.write(page.data(), page.size())) out.flush();
    // The failed page write leaves the stream in an error state in which `put` does nothing.
    // Cleared, it goes on byte by byte into what a whole page did not fit. The flush after each
    // write matters because the full disk shows when the buffer is written out, not when it is
    // filled.
    out.clear();
    while (out.put('f')) out.flush();
  }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string error_;
};

TEST(BatchFileFailureTest, FullDiskIsFatalAndKeepsTheOldFile) {
  GameFolder game;
  // Declared after `game` so that it is unmounted first, before the game folder is removed. The
  // mount hides what the folder held, so the old file is written after it.
  SmallDisk disk(game.path());
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.error();
  game.Write("RUNIT.BAT", kOldFile);
  // Comes after the old file, which must be whole. With 4 KiB pages the disk has four; the old
  // file takes one and the filler gets what is left.
  disk.Fill("filler");
  {
    PtySession session(game.KeldomarOptions());
    ExpectFatalWrite(session, "Disk full");
  }
  EXPECT_EQ(game.Read("RUNIT.BAT"), kOldFile);
  // Capitals sort before small letters. The two names are all there is, so the failed write left
  // no partial file behind.
  EXPECT_EQ(FolderNames(game.path()), (Lines{"RUNIT.BAT", "filler"}));
}

}  // namespace
}  // namespace keldomar::tests

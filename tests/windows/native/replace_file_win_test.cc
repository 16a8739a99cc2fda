/*
 * Checks on a real Windows file system that a file is replaced as a whole or not at all, and that
 * failures reach the player as the expected messages. A replacement is opened on the target's
 * name, takes any number of writes, and changes the target only at Commit. Each test then compares
 * both the content and the list of names in the folder, since a leftover temporary file would show
 * only in the latter. The last test needs no files and checks the error mapping alone.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/output_file.h"
#include "dosfs/replace_file.h"
#include "dosfs/windows_error.h"
#include "support/temp_folder.h"

namespace dosfs {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream closes on return, so the file is complete and no longer held open when a replacement
// is made for it.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives names in no set order, so they are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

class ReplaceFileWin : public ::testing::Test {
 protected:
  keldomar::tests::TempFolder temp_{"keldomar-replace"};
  const fs::path folder_ = temp_.path();
};

// The file is opened as runit.bat but keeps its old spelling, RUNIT.BAT, in the folder.
TEST_F(ReplaceFileWin, CommitReplacesTheFileOfAnyCaseWholeAndLeavesNoTemporary) {
  WriteAll(folder_ / "RUNIT.BAT", "old content that is longer\r\n");
  {
    ReplacementFile file(folder_ / "runit.bat");
    file.Write("@echo off\r\n");
    file.Write(std::string(100000, 'x'));  // past the buffer: written in more than one go
    // Read while the replacement is still open: even after more than a buffer's worth of writes,
    // the old content must be what others see.
    EXPECT_EQ(ReadAll(folder_ / "RUNIT.BAT"), "old content that is longer\r\n");
    file.Commit();
  }
  EXPECT_EQ(ReadAll(folder_ / "RUNIT.BAT"), "@echo off\r\n" + std::string(100000, 'x'));
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"RUNIT.BAT"});
}

// The first block ends without Commit and leaves the clean-up to the destructor. The second writes
// 70000 bytes and calls Abandon, after which the destructor still runs and must change nothing.
TEST_F(ReplaceFileWin, AbandonedOrDestroyedReplacementKeepsTheOldFile) {
  WriteAll(folder_ / "RUNIT.BAT", "old\r\n");
  {
    ReplacementFile file(folder_ / "RUNIT.BAT");
    file.Write("new");
  }
  {
    ReplacementFile file(folder_ / "RUNIT.BAT");
    file.Write(std::string(70000, 'y'));
    file.Abandon();
  }
  EXPECT_EQ(ReadAll(folder_ / "RUNIT.BAT"), "old\r\n");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"RUNIT.BAT"});
}

TEST_F(ReplaceFileWin, FailuresGiveTheSameMessagesAsOnPosix) {
  // A folder of that name cannot be replaced.
  fs::create_directory(folder_ / "RUNIT.BAT");
  // The constructor is what has to throw. FAIL records the failure and returns from the test, so
  // it is reached only if nothing was thrown.
  try {
    ReplacementFile file(folder_ / "RUNIT.BAT");
    FAIL() << "a folder was taken as the file";
  } catch (const FileError& error) {
    EXPECT_EQ(keldomar::FileErrorMessage(error.code().value()), "Path/File access error");
  }
  // A read-only file is refused before anything is written, and stays whole.
  const fs::path locked = folder_ / "LOCKED.BAT";
  WriteAll(locked, "keep\r\n");
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  try {
    ReplacementFile file(locked);
    FAIL() << "a read-only file was opened for replacement";
  } catch (const FileError& error) {
    EXPECT_EQ(keldomar::FileErrorMessage(error.code().value()), "Path/File access error");
  }
  EXPECT_EQ(ReadAll(locked), "keep\r\n");
  // The folder counts as a name too, so exactly these two show that neither refusal left a
  // temporary file.
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"LOCKED.BAT", "RUNIT.BAT"}));
}

TEST(WindowsErrors, MapToTheMessagesThePlayerReads) {
  const struct {
    DWORD error;
    const char* message;
  } cases[] = {
      {ERROR_ACCESS_DENIED, "Path/File access error"},
      {ERROR_PATH_NOT_FOUND, "Path/File access error"},
      {ERROR_FILENAME_EXCED_RANGE, "Path/File access error"},
      {ERROR_SHARING_VIOLATION, "Permission denied"},
      {ERROR_LOCK_VIOLATION, "Permission denied"},
      {ERROR_WRITE_PROTECT, "Permission denied"},
      {ERROR_TOO_MANY_OPEN_FILES, "Too many files"},
      {ERROR_DISK_FULL, "Disk full"},
      {ERROR_HANDLE_DISK_FULL, "Disk full"},
      {ERROR_NOT_READY, "Disk not ready"},
      {ERROR_CRC, "Device I/O error"},
      {ERROR_GEN_FAILURE, "Device fault"},
  };
  for (const auto& c : cases) {
    // Two steps are tested as one: the Windows error becomes an errno value, and that becomes the
    // message. The wording can mislead: ERROR_ACCESS_DENIED gives "Path/File access error", while
    // "Permission denied" belongs to sharing, locking and write protection.
    EXPECT_EQ(keldomar::FileErrorMessage(ErrnoForWindowsError(c.error)), c.message)
        << "Windows error " << c.error;
  }
}

}  // namespace
}  // namespace dosfs

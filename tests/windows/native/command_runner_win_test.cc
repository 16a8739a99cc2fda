/*
 * Checks how a DOS command line is passed to the Windows command interpreter, from the choice of
 * interpreter to the result of the run. The first tests call the helper functions with fixed text
 * and error codes and start nothing. The fixture's tests start real processes in a temporary
 * folder and judge them by the files they leave and the outcome that Run returns.
 */
#include "console/command_runner_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace keldomar {
namespace {

namespace fs = std::filesystem;

// On success the returned length leaves out the terminating null, so it is exactly the length of
// the folder name.
std::wstring SystemCmd() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length) + L"\\cmd.exe";
}

TEST(WindowsInterpreter, ComspecWhenSetOtherwiseCmdFromTheSystemFolder) {
  EXPECT_EQ(ResolveInterpreter(std::wstring(L"D:\\tools\\4.exe"), L"C:\\windows\\system32"),
            L"D:\\tools\\4.exe");
  // An empty value counts as not set. The folder may end in a backslash or not; the result has
  // just one.
  EXPECT_EQ(ResolveInterpreter(std::wstring(), L"C:\\windows\\system32"),
            L"C:\\windows\\system32\\cmd.exe");
  EXPECT_EQ(ResolveInterpreter(std::nullopt, L"C:\\windows\\system32\\"),
            L"C:\\windows\\system32\\cmd.exe");
  // Never \COMMAND.COM: Windows has none.
  EXPECT_EQ(ResolveInterpreter(std::nullopt, L""), L"cmd.exe");
}

TEST(WindowsInterpreter, LineFollowsSlashCAsTypedInUtf16) {
  EXPECT_EQ(InterpreterCommandLine(L"C:\\windows\\system32\\cmd.exe", "DIR *.MAP /W /P"),
            L"\"C:\\windows\\system32\\cmd.exe\" /C DIR *.MAP /W /P");
  // Code page 437 bytes become their characters: 0x82 is e acute.
  EXPECT_EQ(InterpreterCommandLine(L"cmd.exe", "duke3d -map caf\x82.map"),
            L"\"cmd.exe\" /C duke3d -map caf\u00e9.map");
}

TEST(WindowsInterpreter, StartFailuresAreNoMemoryOrCannotStart) {
  // Only a shortage of memory has an outcome of its own; the other errors tried here share one.
  for (DWORD error : {ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY, ERROR_COMMITMENT_LIMIT}) {
    EXPECT_EQ(StartFailure(error), RunOutcome::kNoMemory) << error;
  }
  for (DWORD error : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT}) {
    EXPECT_EQ(StartFailure(error), RunOutcome::kCannotStart) << error;
  }
}

class WindowsRunner : public ::testing::Test {
 protected:
  // The tests use relative names, and a started command inherits this folder.
  void SetUp() override { temp_.MakeCurrent(); }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Must stay above folder_: members are initialised in the order of declaration, and folder_
  // reads temp_.
  tests::TempFolder temp_{"keldomar-runner"};
  const fs::path folder_ = temp_.path();
};

TEST_F(WindowsRunner, CmdRunsTheLineInTheCurrentFolderAndItsStatusIsNotExamined) {
  WindowsCommandRunner runner(SystemCmd());
  // The unnamed stream is destroyed at the end of this statement, so the file is complete and
  // closed before the copy runs.
  std::ofstream("tiles000.new", std::ios::binary) << "new art";
  EXPECT_EQ(runner.Run("copy tiles000.new tiles000.art"), RunOutcome::kFinished);
  EXPECT_EQ(Read("tiles000.art"), "new art");
  // The copy fails, yet the outcome is the same: it tells that the interpreter ran, not that the
  // command succeeded.
  EXPECT_EQ(runner.Run("copy nosuch.new nosuch.art"), RunOutcome::kFinished);
  EXPECT_FALSE(fs::exists("nosuch.art"));
}

TEST_F(WindowsRunner, StandInGameGetsTheLineWordsAsArguments) {
  const fs::path log = folder_ / "game.log";
  // Set before the runs because a child process gets its environment when it is started.
  ASSERT_TRUE(SetEnvironmentVariableW(L"KELDOMAR_TEST_LOG", log.c_str()));
  fs::copy_file(DUKE3D_STAND_IN, "duke3d.exe");
  WindowsCommandRunner runner(SystemCmd());
  EXPECT_EQ(runner.Run("duke3d /xgungame.con"), RunOutcome::kFinished);
  EXPECT_EQ(runner.Run("duke3d -map e1l1.map /xgungame.con"), RunOutcome::kFinished);
  EXPECT_EQ(Read(log), "[/xgungame.con]\n[-map] [e1l1.map] [/xgungame.con]\n");
  SetEnvironmentVariableW(L"KELDOMAR_TEST_LOG", nullptr);
}

TEST_F(WindowsRunner, MissingInterpreterCannotStart) {
  WindowsCommandRunner runner(L"C:\\no\\such\\interpreter.exe");
  EXPECT_EQ(runner.Run("echo hi"), RunOutcome::kCannotStart);
  // This file exists when Run is called but is no program; the one above does not exist at all.
  // Both give the same outcome.
  WindowsCommandRunner not_a_program((folder_ / "plain.txt").wstring());
  std::ofstream("plain.txt") << "text";
  EXPECT_EQ(not_a_program.Run("echo hi"), RunOutcome::kCannotStart);
}

}  // namespace
}  // namespace keldomar

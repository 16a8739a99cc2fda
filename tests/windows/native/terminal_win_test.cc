/*
 * Checks the Windows terminal when its input is a pipe and its output a file, so no console is
 * involved. The fixture swaps the process's standard handles before each test and puts them back
 * afterwards; a test must therefore create its terminal inside its own body. Input is typed into
 * the pipe's write end, and output is read back from the file.
 */
#include "console/terminal_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/escape_cells.h"

namespace keldomar {
namespace {

namespace fs = std::filesystem;

// Standard input from a pipe and output to a file, put back afterwards: the terminal as it
// is when the launcher's input and output are redirected.
class RedirectedTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    old_in_ = GetStdHandle(STD_INPUT_HANDLE);
    old_out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    ASSERT_TRUE(CreatePipe(&read_, &write_, nullptr, 0));
    // The process id keeps test programs that run at the same time from sharing one file.
    output_path_ = fs::temp_directory_path() /
                   ("keldomar-terminal-" + std::to_string(GetCurrentProcessId()) + ".out");
    // Sharing for reading lets Output open the file while this handle is still open.
    output_ = CreateFileW(output_path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(output_, INVALID_HANDLE_VALUE);
    SetStdHandle(STD_INPUT_HANDLE, read_);
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
  }
  void TearDown() override {
    // The old handles go back first, so that the standard handles never name a closed one.
    SetStdHandle(STD_INPUT_HANDLE, old_in_);
    SetStdHandle(STD_OUTPUT_HANDLE, old_out_);
    CloseHandle(read_);
    // Null means that CloseInput has already closed this end, and a handle must not be closed
    // twice.
    if (write_ != nullptr) CloseHandle(write_);
    CloseHandle(output_);
    std::error_code ignored;
    fs::remove(output_path_, ignored);
  }
  void Type(const std::string& bytes) {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(write_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  }
  // This is the pipe's only write end, so closing it is what makes the reader see the end of
  // input.
  void CloseInput() {
    CloseHandle(write_);
    write_ = nullptr;
  }
  std::string Output() {
    std::ifstream in(output_path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  HANDLE old_in_ = nullptr;
  HANDLE old_out_ = nullptr;
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
  HANDLE output_ = nullptr;
  fs::path output_path_;
};

TEST_F(RedirectedTerminal, PipeInputIsReadWithItsTimeLimitAndEnds) {
  WindowsTerminal terminal;
  EXPECT_FALSE(terminal.IsInteractive());
  std::string bytes;
  // The pipe is open but empty, so both a zero limit and a short one run out instead of reporting
  // the end.
  EXPECT_EQ(terminal.WaitInput(bytes, 0), InputStatus::kTimeout);
  EXPECT_EQ(terminal.WaitInput(bytes, 30), InputStatus::kTimeout);
  Type("7\r");
  EXPECT_EQ(terminal.WaitInput(bytes, 2000), InputStatus::kBytes);
  EXPECT_EQ(bytes, "7\r");
  CloseInput();
  EXPECT_EQ(terminal.WaitInput(bytes, -1), InputStatus::kEndOfInput);
  // The end of input is lasting: a later wait without a limit returns at once instead of hanging.
  EXPECT_EQ(terminal.WaitInput(bytes, -1), InputStatus::kEndOfInput);
}

TEST_F(RedirectedTerminal, FileOutputGetsTheBytesAsTheyAre) {
  {
    WindowsTerminal terminal;
    EXPECT_EQ(terminal.Size(), std::nullopt);
    terminal.Write("\x1b[2;3H\xe2\x95\x94");
    terminal.HandOver();
    terminal.TakeBack();
  }
  // The leave sequence is written when the terminal is destroyed, hence the block above. HandOver
  // and TakeBack add no bytes of their own here.
  EXPECT_EQ(Output(), std::string(EscapeCells::EnterSequence()) + "\x1b[2;3H\xe2\x95\x94" +
                          std::string(EscapeCells::LeaveSequence()));
}

}  // namespace
}  // namespace keldomar

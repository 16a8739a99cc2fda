#pragma once
// The console operations that every action uses: the DOS screen and keyboard, the command
// interpreter and the one output file. None of them reports an error to its caller: what
// cannot be done throws FatalError, Ctrl-Break throws BreakRequest, and the end of input or
// a request to terminate throws ProgramEnd (console/errors.h).

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/cell_target.h"
#include "console/command_runner.h"
#include "console/errors.h"
#include "console/folder_port.h"
#include "console/key_decoder.h"
#include "console/output_file.h"
#include "console/renderer.h"
#include "console/screen.h"
#include "console/terminal_port.h"

namespace keldomar {

// The longest line RunCommand takes.
inline constexpr std::size_t kLongestCommandLine = 124;

class Console {
 public:
  Console(TerminalPort& terminal, CommandRunner& runner, FolderPort& folder = CurrentFolder());

  void ClearScreen();
  // Modes 0, 8 and 9; asking for the mode in force changes nothing at all.
  void SetDisplayMode(int mode);
  void SetForeground(int colour);
  void MoveCursor(int row, int col);
  void PrintText(std::string_view text);
  void PrintLine(std::string_view text);

  // Waits for the next key without using the CPU.
  std::string WaitKey();
  // Shows `prompt` and "? ", reads one echoed line and returns the answer after the
  // trimming, quote and comma rules, asking again after "Redo from start".
  std::string PromptLine(std::string_view prompt);

  // Ends the program (status 0) through the common restore in main.
  [[noreturn]] void EndProgram();

  // Runs one line of at most 124 characters through the command interpreter and returns
  // when it has ended; output then goes on where the command left the cursor.
  void RunCommand(std::string_view line);

  // Whether the files `a` and `b` of the current folder (found in any case) hold the same
  // bytes; nothing when either is not there, false when either cannot be read.
  std::optional<bool> SameFileContent(std::string_view a, std::string_view b);

  // File number 1, written safely: the old file is replaced only by CloseFile.
  void OpenOutputFile(std::string_view name);
  void WriteFileLine(std::string_view text);
  void CloseFile();

  // For main's endings: the report of a fatal error and "*Break*", then the common ending.
  void ReportFatal(const FatalError& error);
  void ReportBreak();
  void CommonEnding();

  // Sends what is pending to the terminal.
  void Flush();

  const Screen& screen() const { return screen_; }

 private:
  void CheckBreak();
  // The terminal changed size: everything is drawn again on it.
  void Resized();
  // Reads what input is waiting, without waiting.
  void Drain();
  // Waits once for input (`timeout_ms` < 0: no limit) and takes what came.
  void WaitOnce(int timeout_ms);
  // Terminal bytes or DOS key strings, as the terminal said, to the typed-ahead queue.
  void TakeInput(InputStatus status, std::string_view input);
  // Moves decoded keys to the typed-ahead queue; Ctrl-C among them is Ctrl-Break.
  void PullKeys();
  std::string ReadLine();
  void EraseLastEcho();
  CursorReport AskCursorPosition();
  void WaitAnyKey();

  TerminalPort& terminal_;
  CommandRunner& runner_;
  FolderPort& folder_;
  CellTarget& cells_;
  Screen screen_;
  Renderer renderer_;
  KeyDecoder keys_;
  std::deque<std::string> typed_;
  bool input_ended_ = false;
  // How long to await the answer to a cursor query; unset until the first one is sent.
  std::optional<int> report_wait_ms_;
  std::unique_ptr<OutputFile> file_;
  // Until then, an operation need not look for Ctrl-Break again.
  std::chrono::steady_clock::time_point next_break_check_{};
};

}  // namespace keldomar

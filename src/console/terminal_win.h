#pragma once
// The terminal back end on a Windows console: the console's key records as DOS keys, the
// DOS screen's cells as escape sequences where the console reads them, or written as cells
// (console/console_cells_win.h) where it shows them as text, and Ctrl-C, Ctrl-Break and
// the console's close as the port's events.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console_cells_win.h"
#include "console/terminal_port.h"

namespace keldomar {

// Set when the console asks the program to end (its window closed, logoff, shutdown); a
// manual-reset event that stays set. Null while no WindowsTerminal exists.
HANDLE TerminateEvent();

class WindowsTerminal : public TerminalPort {
 public:
  // Saves the console's modes, code pages, cursor and (where it is drawn cell by cell) the
  // cells it shows, puts it in the program's mode and opens the program's screen. Output or
  // input that is not a console is used as a plain file or pipe.
  WindowsTerminal();
  ~WindowsTerminal() override { Restore(); }
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  // Leaves the program's screen and gives back everything saved; later calls do nothing.
  void Restore();

  void Write(std::string_view bytes) override;
  InputStatus WaitInput(std::string& bytes, int timeout_ms) override;
  std::optional<TerminalSize> Size() override;
  std::optional<TerminalPosition> CursorPosition() override;
  void HandOver() override;
  void TakeBack() override;
  bool IsInteractive() const override { return input_is_console_ && output_is_console_; }
  // The console's cells themselves where it shows escape sequences as text.
  CellTarget& Cells() override { return cells_ ? *cells_ : TerminalPort::Cells(); }

 private:
  bool ProbeEscapeSequences();
  bool EnterProgramModes();  // true when the console took escape sequence processing
  void SaveShownCells();
  void BlankWindow();
  void WriteOut(std::string_view bytes);
  InputStatus ReadConsoleKeys(std::string& bytes);
  InputStatus ReadStream(std::string& bytes, int timeout_ms);

  HANDLE in_;
  HANDLE out_;
  bool input_is_console_ = false;
  bool output_is_console_ = false;
  bool input_is_pipe_ = false;
  DWORD found_input_mode_ = 0;
  DWORD found_output_mode_ = 0;
  UINT found_input_cp_ = 0;
  UINT found_output_cp_ = 0;
  CONSOLE_CURSOR_INFO found_cursor_{};
  CONSOLE_SCREEN_BUFFER_INFO found_buffer_{};
  // The window's cells as found, put back at the end where the console is drawn cell by
  // cell (the escape-sequence console has its own alternate screen).
  std::vector<CHAR_INFO> found_cells_;
  SMALL_RECT found_rect_{};
  std::unique_ptr<ConsoleCells> cells_;  // set when drawing cell by cell
  bool restored_ = false;
  bool resized_ = false;
  bool input_ended_ = false;
  bool output_lost_ = false;
};

}  // namespace keldomar

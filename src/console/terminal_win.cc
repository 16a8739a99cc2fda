#include "console/terminal_win.h"

#include <atomic>
#include <chrono>
#include <system_error>

#include "console/escape_cells.h"
#include "console/key_record.h"
#include "console/screen.h"
#include "console/utf16_win.h"
#include "host/deadline.h"

namespace keldomar {
namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr DWORD kRecordsPerRead = 64;
// How long the console may wait, after asking us to close, for the screen to be given back.
constexpr DWORD kCloseGraceMs = 3000;
// How often a pipe is looked at while a wait with a time limit runs.
constexpr DWORD kPipePollMs = 10;
// The system delivers a Ctrl-C to each process of the console on a thread of its own, so a
// Ctrl-C that ended a command can reach us just after that command: one this soon after is
// the command's. A Ctrl-C typed on purpose comes later; Ctrl-Break is always ours.
constexpr ULONGLONG kCommandsCtrlCMs = 500;
// Colour bits of a blank cell on the program's screen: light grey on black.
constexpr WORD kBlankAttributes = ConsoleCells::kBlankAttributes;
// A sequence that changes nothing visible where the console reads escape sequences, and
// moves the cursor where it shows them as text.
constexpr std::wstring_view kProbeSequence = L"\x1b[0m";

// What the console control handler, on its own thread, tells the waits. Set up once and
// kept for the process's life, since the handler may run at any moment.
std::atomic<bool> g_interrupt{false};
std::atomic<bool> g_handed_over{false};
std::atomic<ULONGLONG> g_taken_back_at{0};  // GetTickCount64 when the last command ended; 0: none
HANDLE g_wake = nullptr;                    // manual reset: a note below was left
HANDLE g_terminate = nullptr;               // manual reset, stays set
HANDLE g_restored = nullptr;                // manual reset: the console has been given back

BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      if (const ULONGLONG at = g_taken_back_at;
          at != 0 && GetTickCount64() - at < kCommandsCtrlCMs) {
        return TRUE;
      }
      [[fallthrough]];
    case CTRL_BREAK_EVENT:
      // While a command runs the key is the command's; otherwise it acts between
      // operations, never as the system's sudden end.
      if (!g_handed_over) {
        g_interrupt = true;
        SetEvent(g_wake);
      }
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      SetEvent(g_terminate);
      SetEvent(g_wake);
      // The process ends when this returns: first let the console be given back.
      WaitForSingleObject(g_restored, kCloseGraceMs);
      return TRUE;
    default:
      return FALSE;
  }
}

HANDLE MakeEvent() {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateEvent");
  }
  return event;
}

bool ValidHandle(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE TerminateEvent() {
  return g_terminate;
}

WindowsTerminal::WindowsTerminal()
    : in_(GetStdHandle(STD_INPUT_HANDLE)), out_(GetStdHandle(STD_OUTPUT_HANDLE)) {
  if (g_wake == nullptr) {
    g_wake = MakeEvent();
    g_terminate = MakeEvent();
    g_restored = MakeEvent();
  }
  ResetEvent(g_restored);
  g_interrupt = false;
  g_handed_over = false;
  if (!SetConsoleCtrlHandler(OnConsoleControl, TRUE)) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "SetConsoleCtrlHandler");
  }

  input_is_console_ = ValidHandle(in_) && GetConsoleMode(in_, &found_input_mode_);
  output_is_console_ = ValidHandle(out_) && GetConsoleMode(out_, &found_output_mode_);
  input_is_pipe_ = !input_is_console_ && ValidHandle(in_) && GetFileType(in_) == FILE_TYPE_PIPE;
  if (!ValidHandle(in_)) input_ended_ = true;
  found_input_cp_ = GetConsoleCP();
  found_output_cp_ = GetConsoleOutputCP();
  if (output_is_console_) {
    if (!GetConsoleCursorInfo(out_, &found_cursor_)) found_cursor_ = CONSOLE_CURSOR_INFO{25, TRUE};
    if (!GetConsoleScreenBufferInfo(out_, &found_buffer_)) output_is_console_ = false;
  }
  if (output_is_console_) {
    SaveShownCells();
    const bool escapes = EnterProgramModes() && ProbeEscapeSequences();
    if (escapes) {
      found_cells_.clear();
    } else {
      cells_ = std::make_unique<ConsoleCells>(out_, found_cursor_);
      EnterProgramModes();  // now without escape sequence processing
      BlankWindow();
    }
  } else {
    EnterProgramModes();
  }
  Write(EscapeCells::EnterSequence());
}

void WindowsTerminal::Restore() {
  if (restored_) return;
  restored_ = true;
  // Every step is tried even when one before it failed: there is nobody left to tell.
  if (output_is_console_ && cells_) {
    // The cells found, back where they were: this console's own alternate screen.
    if (!found_cells_.empty()) {
      const COORD size{static_cast<SHORT>(found_rect_.Right - found_rect_.Left + 1),
                       static_cast<SHORT>(found_rect_.Bottom - found_rect_.Top + 1)};
      SMALL_RECT rect = found_rect_;
      WriteConsoleOutputW(out_, found_cells_.data(), size, COORD{0, 0}, &rect);
    }
    SetConsoleTextAttribute(out_, found_buffer_.wAttributes);
    SetConsoleCursorPosition(out_, found_buffer_.dwCursorPosition);
  } else {
    Write(EscapeCells::LeaveSequence());
  }
  if (output_is_console_) {
    SetConsoleCursorInfo(out_, &found_cursor_);
    SetConsoleMode(out_, found_output_mode_);
  }
  if (input_is_console_) SetConsoleMode(in_, found_input_mode_);
  // A command may have changed the code pages (chcp); the user gets back the ones found.
  if (found_output_cp_ != 0) SetConsoleOutputCP(found_output_cp_);
  if (found_input_cp_ != 0) SetConsoleCP(found_input_cp_);
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  SetEvent(g_restored);
}

bool WindowsTerminal::EnterProgramModes() {
  if (input_is_console_) {
    // Key by key, no echo, Ctrl-C a key; quick edit and insert as the user had them.
    const DWORD kept =
        found_input_mode_ & (ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE);
    SetConsoleMode(in_, kept | ENABLE_WINDOW_INPUT);  // a refusal leaves it cooked; no harm
  }
  if (!output_is_console_) return false;
  const DWORD plain = found_output_mode_ | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
  if (!cells_ && SetConsoleMode(out_, plain | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return true;
  SetConsoleMode(out_, plain & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_PROCESSING));
  return false;
}

bool WindowsTerminal::ProbeEscapeSequences() {
  // Some consoles take the mode flag and still print the sequences: only the cursor tells.
  CONSOLE_SCREEN_BUFFER_INFO before{};
  CONSOLE_SCREEN_BUFFER_INFO after{};
  DWORD written = 0;
  if (!GetConsoleScreenBufferInfo(out_, &before)) return false;
  if (!WriteConsoleW(out_, kProbeSequence.data(), static_cast<DWORD>(kProbeSequence.size()),
                     &written, nullptr)) {
    return false;
  }
  if (!GetConsoleScreenBufferInfo(out_, &after)) return false;
  return before.dwCursorPosition.X == after.dwCursorPosition.X &&
         before.dwCursorPosition.Y == after.dwCursorPosition.Y;
}

void WindowsTerminal::BlankWindow() {
  // The program's cells cover 80 x 25; a larger window is blanked whole, as the screen of an
  // alternate buffer would be.
  const SHORT top = found_buffer_.srWindow.Top;
  const DWORD count = static_cast<DWORD>(found_buffer_.dwSize.X) *
                      static_cast<DWORD>(found_buffer_.srWindow.Bottom - top + 1);
  DWORD done = 0;
  // Cosmetic only: a console that refuses still gets the program's own cells drawn.
  if (FillConsoleOutputCharacterW(out_, L' ', count, COORD{0, top}, &done)) {
    FillConsoleOutputAttribute(out_, kBlankAttributes, count, COORD{0, top}, &done);
  }
}

void WindowsTerminal::SaveShownCells() {
  found_rect_ = found_buffer_.srWindow;
  const int cols = found_rect_.Right - found_rect_.Left + 1;
  const int rows = found_rect_.Bottom - found_rect_.Top + 1;
  if (cols <= 0 || rows <= 0) return;
  found_cells_.assign(static_cast<std::size_t>(cols * rows), CHAR_INFO{});
  SMALL_RECT rect = found_rect_;
  const COORD size{static_cast<SHORT>(cols), static_cast<SHORT>(rows)};
  if (!ReadConsoleOutputW(out_, found_cells_.data(), size, COORD{0, 0}, &rect)) {
    found_cells_.clear();
    return;
  }
  found_rect_ = rect;
}

void WindowsTerminal::Write(std::string_view bytes) {
  if (!output_is_console_) {
    WriteOut(bytes);
    return;
  }
  // Drawn cell by cell, the console gets no text at all: the cells go through Cells().
  if (cells_) return;
  const std::wstring wide = Utf16(bytes);
  std::size_t done = 0;
  // One call for the whole frame: a sequence split over calls shows as text on some
  // consoles.
  while (done < wide.size() && !output_lost_) {
    DWORD written = 0;
    if (!WriteConsoleW(out_, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written,
                       nullptr) ||
        written == 0) {
      output_lost_ = true;
      break;
    }
    done += written;
  }
}

void WindowsTerminal::WriteOut(std::string_view bytes) {
  while (!bytes.empty() && !output_lost_) {
    DWORD written = 0;
    if (!WriteFile(out_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      output_lost_ = true;  // a closed pipe, a full disk: nobody sees the screen any more
      break;
    }
    bytes.remove_prefix(written);
  }
}

InputStatus WindowsTerminal::WaitInput(std::string& bytes, int timeout_ms) {
  const host::Deadline deadline{std::chrono::milliseconds(timeout_ms)};
  for (;;) {
    if (output_lost_ || (cells_ && cells_->lost()) ||
        WaitForSingleObject(g_terminate, 0) == WAIT_OBJECT_0) {
      return InputStatus::kTerminate;
    }
    if (g_interrupt.exchange(false)) return InputStatus::kInterrupt;
    if (resized_) {
      resized_ = false;
      return InputStatus::kResized;
    }
    if (input_ended_) return InputStatus::kEndOfInput;
    if (!input_is_console_)
      return ReadStream(bytes, timeout_ms < 0 ? -1 : deadline.MillisecondsLeft());

    HANDLE handles[] = {in_, g_wake};
    const DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(deadline.MillisecondsLeft());
    switch (WaitForMultipleObjects(2, handles, FALSE, wait)) {
      case WAIT_OBJECT_0:
        if (const InputStatus status = ReadConsoleKeys(bytes); status != InputStatus::kTimeout) {
          return status;
        }
        break;  // only key releases, focus or mouse: wait again
      case WAIT_OBJECT_0 + 1:
        ResetEvent(g_wake);  // the notes are read at the top
        break;
      case WAIT_TIMEOUT:
        return InputStatus::kTimeout;
      default:
        input_ended_ = true;
        break;
    }
  }
}

// kTimeout here means "nothing that counts was read". One call gives either text for the
// key decoder or DOS keys: a run of records of one kind is read, the rest stays in the
// console's queue for the next call, so that the keys keep their order.
InputStatus WindowsTerminal::ReadConsoleKeys(std::string& bytes) {
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(in_, &waiting)) {
    input_ended_ = true;
    return InputStatus::kEndOfInput;
  }
  if (waiting == 0) return InputStatus::kTimeout;
  INPUT_RECORD records[kRecordsPerRead];
  DWORD seen = 0;
  if (!PeekConsoleInputW(in_, records, std::min(waiting, kRecordsPerRead), &seen)) {
    input_ended_ = true;
    return InputStatus::kEndOfInput;
  }
  const std::size_t before = bytes.size();
  RecordInput::Kind kind = RecordInput::Kind::kNothing;
  DWORD taken = 0;
  for (; taken < seen; ++taken) {
    const INPUT_RECORD& record = records[taken];
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resized_ = true;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    const RecordInput input =
        InputOfRecord(static_cast<char16_t>(key.uChar.UnicodeChar), key.wVirtualScanCode);
    if (input.kind == RecordInput::Kind::kNothing) continue;
    if (kind != RecordInput::Kind::kNothing && input.kind != kind) break;
    kind = input.kind;
    for (WORD n = 0; n < std::max<WORD>(key.wRepeatCount, 1); ++n) bytes += input.bytes;
  }
  DWORD got = 0;
  if (taken > 0 && !ReadConsoleInputW(in_, records, taken, &got)) {
    input_ended_ = true;
    return InputStatus::kEndOfInput;
  }
  if (bytes.size() > before) {
    return kind == RecordInput::Kind::kKey ? InputStatus::kKeys : InputStatus::kBytes;
  }
  if (resized_) {
    resized_ = false;
    return InputStatus::kResized;
  }
  return InputStatus::kTimeout;
}

InputStatus WindowsTerminal::ReadStream(std::string& bytes, int timeout_ms) {
  if (input_is_pipe_ && timeout_ms >= 0) {
    const host::Deadline deadline{std::chrono::milliseconds(timeout_ms)};
    for (;;) {
      DWORD available = 0;
      if (!PeekNamedPipe(in_, nullptr, 0, nullptr, &available, nullptr)) break;  // closed
      if (available > 0) break;
      if (deadline.MillisecondsLeft() == 0) return InputStatus::kTimeout;
      Sleep(kPipePollMs);
    }
  }
  char buffer[kReadChunk];
  DWORD got = 0;
  if (ReadFile(in_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
    return InputStatus::kBytes;
  }
  input_ended_ = true;  // end of the file, or the pipe's writer is gone
  return InputStatus::kEndOfInput;
}

std::optional<TerminalPosition> WindowsTerminal::CursorPosition() {
  // The console keeps the cursor itself: asking it by escape sequence would bring the
  // answer as typed keys, or not at all.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!output_is_console_ || !GetConsoleScreenBufferInfo(out_, &info)) return std::nullopt;
  return TerminalPosition{info.dwCursorPosition.Y - info.srWindow.Top + 1,
                          info.dwCursorPosition.X - info.srWindow.Left + 1};
}

std::optional<TerminalSize> WindowsTerminal::Size() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!output_is_console_ || !GetConsoleScreenBufferInfo(out_, &info)) return std::nullopt;
  return TerminalSize{info.srWindow.Bottom - info.srWindow.Top + 1,
                      info.srWindow.Right - info.srWindow.Left + 1};
}

void WindowsTerminal::HandOver() {
  // The command gets the console as it was found: line input, echo, Ctrl-C its own. The
  // note comes first, so that a Ctrl-C from the moment the mode changes is the command's.
  g_handed_over = true;
  if (input_is_console_) SetConsoleMode(in_, found_input_mode_);
  if (output_is_console_) SetConsoleMode(out_, found_output_mode_);
}

void WindowsTerminal::TakeBack() {
  EnterProgramModes();
  g_taken_back_at = GetTickCount64();
  g_handed_over = false;
  g_interrupt = false;  // a Ctrl-C that reached us meanwhile was the command's
  if (cells_) cells_->Load();
}

}  // namespace keldomar

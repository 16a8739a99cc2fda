#include "console/terminal_posix.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "console/escape_cells.h"
#include "console/terminal_traits.h"
#include "dosfs/host_encoding.h"
#include "host/deadline.h"

namespace keldomar {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr std::size_t kReadChunk = 4096;

// Raw mode derived from the mode found: bytes as typed, one at a time, no echo, Ctrl-C and
// Ctrl-S as keys. Output processing stays as it was.
termios RawMode(termios mode) {
  mode.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
  mode.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

TerminalTraits TraitsFromEnvironment() {
  const char* term = std::getenv("TERM");
  return TerminalTraits{dosfs::LocaleEncoding(),
                        ErasePaintsBackground(term == nullptr ? "" : term)};
}

}  // namespace

PosixTerminal::PosixTerminal() : traits_(TraitsFromEnvironment()) {
  // tcgetattr succeeds exactly where isatty would, and so does asking a terminal its size,
  // which the screen needs next anyway.
  if (termios found; tcgetattr(kIn, &found) == 0) saved_ = found;
  winsize size{};
  const bool out_is_terminal = ioctl(kOut, TIOCGWINSZ, &size) == 0;
  if (out_is_terminal && size.ws_row > 0 && size.ws_col > 0) {
    size_ = TerminalSize{size.ws_row, size.ws_col};
  }
  interactive_ = saved_ && out_is_terminal;
  SignalHandling::KeepTerminalToRestore(saved_ ? &*saved_ : nullptr, EscapeCells::LeaveSequence());
  EnterRawMode();
  // The program's screen opens with the first write (see Write), so that the first frame
  // goes out with it in one write.
}

void PosixTerminal::Restore() {
  if (restored_) return;
  restored_ = true;
  // Opened first if nothing was written yet, so that every ending leaves the same way.
  Write(EscapeCells::LeaveSequence());
  opened_ = false;
  GiveBack();
  signals_.Restore();
}

void PosixTerminal::GiveBack() {
  if (opened_) WriteOut(EscapeCells::LeaveSequence());
  opened_ = false;
  SignalHandling::SetScreenOpen(false);
  // TCSANOW, never TCSAFLUSH: keys typed ahead belong to whoever reads next.
  if (saved_) tcsetattr(kIn, TCSANOW, &*saved_);
}

void PosixTerminal::TakeAgain() {
  // The shell may have changed the mode meanwhile; the next write opens the program's
  // screen again, and the caller draws all of it.
  EnterRawMode();
  opened_ = false;
  SignalHandling::SetScreenOpen(false);
}

void PosixTerminal::EnterRawMode() {
  if (!saved_) return;
  const termios raw = RawMode(*saved_);
  // A terminal that refuses raw mode still works, echoing and by lines, and the mode found
  // is still what Restore puts back.
  tcsetattr(kIn, TCSANOW, &raw);
}

void PosixTerminal::Write(std::string_view bytes) {
  if (!opened_) {
    opened_ = true;
    SignalHandling::SetScreenOpen(true);
    std::string first(EscapeCells::EnterSequence());
    first += bytes;
    WriteOut(first);
    return;
  }
  WriteOut(bytes);
}

void PosixTerminal::WriteOut(std::string_view bytes) {
  while (!bytes.empty() && !output_lost_) {
    const ssize_t written = write(kOut, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the terminal non-blocking: wait until it takes more.
      pollfd out{kOut, POLLOUT, 0};
      if (poll(&out, 1, -1) < 0 && errno != EINTR) output_lost_ = true;
    } else {
      // EIO, EPIPE, EFBIG, ...: nobody can see the screen any more.
      output_lost_ = true;
    }
  }
}

InputStatus PosixTerminal::WaitInput(std::string& bytes, int timeout_ms) {
  const host::Deadline deadline{std::chrono::milliseconds(timeout_ms)};
  for (;;) {
    if (output_lost_ || TerminateRequested()) return InputStatus::kTerminate;
    if (TakeInterrupt()) return InputStatus::kInterrupt;
    if (TakeResized()) {
      size_.reset();
      return InputStatus::kResized;
    }
    if (TakeStopRequest()) {
      // Ctrl-Z from the shell's side, or kill -TSTP: the terminal goes back as found while
      // the program is stopped, and the whole screen is drawn again after.
      GiveBack();
      SignalHandling::StopHere();
      TakeAgain();
      size_.reset();  // the window may have changed meanwhile
      return InputStatus::kResized;
    }
    if (TakeContinued()) {
      // Stopped by a signal it could not catch, the program's screen stayed open, but the
      // shell may have set its own mode and written over it: the mode again, then all of
      // the screen. Opening the screen a second time would spoil what leaving it restores.
      EnterRawMode();
      size_.reset();
      return InputStatus::kResized;
    }
    if (input_ended_) return InputStatus::kEndOfInput;
    switch (WaitForEvent(kIn, timeout_ms < 0 ? -1 : deadline.MillisecondsLeft())) {
      case WaitResult::kReady:
        if (const InputStatus status = Read(bytes); status != InputStatus::kTimeout) {
          return status;
        }
        break;
      case WaitResult::kTimeout:
        return InputStatus::kTimeout;
      case WaitResult::kSignal:
        break;  // the notes are read at the top
      case WaitResult::kError:
        input_ended_ = true;  // standard input closed (EBADF) or unusable
        break;
    }
  }
}

// kTimeout here means "nothing read, wait again".
InputStatus PosixTerminal::Read(std::string& bytes) {
  char buffer[kReadChunk];
  const ssize_t got = read(kIn, buffer, sizeof buffer);
  if (got > 0) {
    bytes.append(buffer, static_cast<std::size_t>(got));
    return InputStatus::kBytes;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
    return InputStatus::kTimeout;
  }
  // End of file, or EIO from a terminal that hung up.
  input_ended_ = true;
  return InputStatus::kEndOfInput;
}

std::optional<TerminalSize> PosixTerminal::Size() {
  // Asked again only after a resize was reported.
  if (size_) return *size_;
  for (int fd : {kOut, kIn}) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      size_ = TerminalSize{size.ws_row, size.ws_col};
      return size_;
    }
  }
  return std::nullopt;
}

void PosixTerminal::HandOver() {
  if (saved_) tcsetattr(kIn, TCSANOW, &*saved_);  // a refusal leaves raw mode; no harm
  SignalHandling::LetCommandHaveInterrupt();
}

void PosixTerminal::TakeBack() {
  // Raw mode first, so that a Ctrl-C typed from here on is a key, not a signal.
  EnterRawMode();
  SignalHandling::TakeBackInterrupt();
}

bool PosixTerminal::IsInteractive() const {
  return interactive_;
}

}  // namespace keldomar

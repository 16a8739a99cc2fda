#include "doscmd/key_reading.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "doscmd/key_bytes.h"
#include "doscmd/output.h"
#include "host/ending_signals_posix.h"
#include "host/signal_action_posix.h"

namespace doscmd {
namespace {

// The rest of an escape sequence or character follows its first byte at once; a lone
// Escape is one key.
constexpr int kRestOfKeyMs = 50;

volatile sig_atomic_t g_caught_signal = 0;

void NoteSignal(int sig) {
  g_caught_signal = sig;
}

// While the terminal is out of its usual mode, a signal that would end the program only
// ends the wait, so that the terminal is put back before the program ends by it. The
// signals are held outside the wait itself and let in only inside pselect: one that comes
// just before the program would block is not lost to a read that then waits for ever. A
// signal found ignored stays ignored; the program's own faults, and a failed write's
// SIGPIPE or SIGXFSZ, end it where they happen.
class SignalCatch {
 public:
  SignalCatch() {
    g_caught_signal = 0;
    sigset_t held;
    sigemptyset(&held);
    std::vector<int> caught;
    for (int signal : host::kEndingSignals) {
      if (host::IsFaultSignal(signal) || signal == SIGPIPE || signal == SIGXFSZ) continue;
      if (host::IsIgnored(signal)) continue;
      caught.push_back(signal);
      sigaddset(&held, signal);
    }
    actions_.emplace(caught, NoteSignal);
    pthread_sigmask(SIG_BLOCK, &held, &wait_mask_);
  }
  SignalCatch(const SignalCatch&) = delete;
  SignalCatch& operator=(const SignalCatch&) = delete;
  // A signal held until now reaches NoteSignal here, while it is still the action.
  ~SignalCatch() { pthread_sigmask(SIG_SETMASK, &wait_mask_, nullptr); }

  int caught() const { return g_caught_signal; }

  // True when standard input can be read (or will report its end or error) within ms
  // (-1: no limit); false on a time-out or once a signal came.
  bool Readable(int ms) const {
    timespec timeout{ms / 1000, (ms % 1000) * 1000000L};
    for (;;) {
      if (caught() != 0) return false;
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(STDIN_FILENO, &readable);
      const int ready = pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr,
                                ms < 0 ? nullptr : &timeout, &wait_mask_);
      if (ready > 0) return true;
      if (ready == 0) return false;
      // Another error: the read that follows reports it.
      if (errno != EINTR) return true;
    }
  }

 private:
  std::optional<host::ScopedSignalAction> actions_;
  sigset_t wait_mask_;
};

class KeyMode {
 public:
  explicit KeyMode(const termios& saved) : saved_(saved) {
    termios raw = saved;
    // No line editing, no echo, and Ctrl-C is a key like any other.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  KeyMode(const KeyMode&) = delete;
  KeyMode& operator=(const KeyMode&) = delete;
  // TCSANOW keeps keys typed ahead for whoever reads next.
  ~KeyMode() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }

 private:
  termios saved_;
  bool active_ = false;
};

// One byte, or nothing at end of input, on error, or when a signal came.
std::optional<char> ReadByte(const SignalCatch* signals) {
  char byte = 0;
  for (;;) {
    if (signals != nullptr && !signals->Readable(-1)) return std::nullopt;
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR && (signals == nullptr || signals->caught() == 0)) continue;
    return std::nullopt;
  }
}

// An interrupted wait counts as no more: the key read so far is the key.
bool MoreWithin(const SignalCatch& signals, int ms) {
  return signals.Readable(ms);
}

// A cursor position report is a terminal's late answer to a program before this one, not
// a key press: it is passed over and the wait goes on.
std::string ReadOneKey(const SignalCatch& signals) {
  std::string key;
  do {
    key.clear();
    do {
      const std::optional<char> byte = ReadByte(&signals);
      if (!byte) return {};
      key.push_back(*byte);
    } while (!KeyComplete(key) && MoreWithin(signals, kRestOfKeyMs));
  } while (IsCursorReport(key));
  return key;
}

}  // namespace

std::string WaitForKey(std::string_view prompt) {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    Say(prompt);
    // Not a terminal: one byte of the pipe or file.
    const std::optional<char> byte = ReadByte(nullptr);
    return byte ? std::string(1, *byte) : std::string();
  }
  int caught = 0;
  std::string key;
  {
    SignalCatch signals;
    KeyMode mode(saved);
    Say(prompt);
    key = ReadOneKey(signals);
    caught = signals.caught();
  }
  // The terminal is back as it was; now the signal may do what it would have done.
  if (caught != 0) raise(caught);
  return key;
}

std::optional<std::string> ReadInputLine() {
  std::string line;
  for (;;) {
    const std::optional<char> byte = ReadByte(nullptr);
    if (!byte) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    if (*byte == '\n') break;
    line.push_back(*byte);
  }
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

std::optional<int> TerminalRows() {
  if (!isatty(STDOUT_FILENO)) return std::nullopt;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) return kDefaultRows;
  return static_cast<int>(size.ws_row);
}

}  // namespace doscmd

#include "console/signals_posix.h"

#include <sys/select.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "host/ending_signals_posix.h"
#include "host/pending_files_posix.h"

namespace keldomar {
namespace {

// The only mutable state outside objects: what signal handlers may touch.
volatile sig_atomic_t interrupt_note = 0;
volatile sig_atomic_t terminate_note = 0;
volatile sig_atomic_t resize_note = 0;
volatile sig_atomic_t stop_note = 0;
volatile sig_atomic_t continue_note = 0;

// What the ending signals' handler gives back; complete before `restore_ready` is set.
const termios* terminal_found = nullptr;
std::string_view leave_sequence;
volatile sig_atomic_t restore_ready = 0;
volatile sig_atomic_t screen_open = 0;

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD, SIGTSTP, SIGCONT};
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
constexpr int kHandled = sizeof(kCaught) / sizeof(int) + sizeof(kIgnored) / sizeof(int);

constexpr bool Handled(int signal) {
  for (int caught : kCaught) {
    if (caught == signal) return true;
  }
  for (int ignored : kIgnored) {
    if (ignored == signal) return true;
  }
  return false;
}

// Every other signal whose default action ends the program.
constexpr int kEndingCount = [] {
  int count = 0;
  for (int signal : host::kEndingSignals) count += Handled(signal) ? 0 : 1;
  return count;
}();
constexpr std::array<int, kEndingCount> kEnding = [] {
  std::array<int, kEndingCount> ending{};
  std::size_t next = 0;
  for (int signal : host::kEndingSignals) {
    if (!Handled(signal)) ending[next++] = signal;
  }
  return ending;
}();

// Where SIGQUIT, which a command may have for a while, stands among them.
constexpr std::size_t kQuitAt = [] {
  std::size_t at = 0;
  while (at < kEnding.size() && kEnding[at] != SIGQUIT) ++at;
  return at;
}();
static_assert(kQuitAt < kEnding.size());

extern "C" void NoteSignal(int signal) {
  switch (signal) {
    case SIGINT:
      interrupt_note = 1;
      break;
    case SIGTERM:
    case SIGHUP:
      terminate_note = 1;
      break;
    case SIGWINCH:
      resize_note = 1;
      break;
    case SIGTSTP:
      stop_note = 1;
      break;
    case SIGCONT:
      continue_note = 1;
      break;
    default:
      break;  // SIGCHLD only has to end the wait
  }
}

// Async-signal-safe: write and tcsetattr only.
void GiveTerminalBack() {
  if (restore_ready == 0) return;
  std::atomic_signal_fence(std::memory_order_acquire);
  if (screen_open != 0) {
    const char* left = leave_sequence.data();
    std::size_t size = leave_sequence.size();
    while (size > 0) {
      const ssize_t written = write(STDOUT_FILENO, left, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      left += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  // TCSANOW: keys typed ahead belong to whoever reads next.
  if (terminal_found != nullptr) tcsetattr(STDIN_FILENO, TCSANOW, terminal_found);
}

extern "C" void EndBySignal(int signal) {
  GiveTerminalBack();
  // A file being replaced must not outlive the program either.
  host::RemovePendingFiles();
  // SA_RESETHAND has put the default action back: raised again, the signal is held until
  // this handler returns, then ends the program as it would have, for its caller to see.
  raise(signal);
}

// The one in force, for the waits' mask.
SignalHandling* active = nullptr;

void ClearNotes() {
  interrupt_note = 0;
  terminate_note = 0;
  resize_note = 0;
  stop_note = 0;
  continue_note = 0;
}

int SignalAt(int index) {
  constexpr int caught = sizeof(kCaught) / sizeof(int);
  return index < caught ? kCaught[index] : kIgnored[index - caught];
}

void Check(int result, const char* what) {
  if (result != 0) throw std::system_error(errno, std::generic_category(), what);
}

void SetAction(int signal, void (*handler)(int), struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait must see the signal
  Check(sigaction(signal, &action, old), "sigaction");
}

// For the restore, which carries on whatever the system says.
void SetActionQuietly(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void TakeEnding(int signal, struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  // No second ending signal cuts into the first one's restore.
  sigemptyset(&action.sa_mask);
  for (int other : kEnding) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESETHAND;
  Check(sigaction(signal, &action, old), "sigaction");
}

// Takes a SIGCONT still blocked, and its note, as seen.
void DropPendingContinue() {
  sigset_t cont;
  sigemptyset(&cont);
  sigaddset(&cont, SIGCONT);
  const timespec now{0, 0};
  while (sigtimedwait(&cont, nullptr, &now) == SIGCONT) {
  }
  continue_note = 0;
}

// True once when a handler has noted its signal since the last look.
bool TakeNote(volatile sig_atomic_t& note) {
  if (note == 0) return false;
  note = 0;
  return true;
}

bool Ignored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

SignalHandling::SignalHandling() {
  static_assert(kHandled == kHandledSignals);
  static_assert(kEndingCount <= kMostEndingSignals);
  if (active != nullptr) throw std::logic_error("signal handling installed twice");
  ClearNotes();
  sigset_t caught;
  sigemptyset(&caught);
  for (int signal : kCaught) sigaddset(&caught, signal);
  const int blocked = pthread_sigmask(SIG_BLOCK, &caught, &old_mask_);
  if (blocked != 0) throw std::system_error(blocked, std::generic_category(), "sigmask");
  wait_mask_ = old_mask_;
  for (int signal : kCaught) sigdelset(&wait_mask_, signal);
  active = this;
  try {
    constexpr int caught_count = sizeof(kCaught) / sizeof(int);
    for (; installed_ < kHandled; ++installed_) {
      SetAction(SignalAt(installed_), installed_ < caught_count ? NoteSignal : SIG_IGN,
                &old_actions_[installed_]);
      // Started with job control stops ignored (as by nohup), the program does not stop.
      if (SignalAt(installed_) == SIGTSTP && Ignored(old_actions_[installed_])) {
        stop_ignored_ = true;
        SetAction(SIGTSTP, SIG_IGN, nullptr);
      }
    }
    // One call a signal takes it and reads what it had: one found ignored is given back at
    // once, and held meanwhile so that it cannot meet the handler in between. A fault
    // signal cannot be held; it comes only from the program's own fault.
    sigset_t endings;
    sigemptyset(&endings);
    for (int signal : kEnding) {
      if (!host::IsFaultSignal(signal)) sigaddset(&endings, signal);
    }
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &endings, &before);
    for (int i = 0; i < kEndingCount; ++i) {
      TakeEnding(kEnding[i], &old_endings_[i]);
      if (Ignored(old_endings_[i])) {
        Check(sigaction(kEnding[i], &old_endings_[i], nullptr), "sigaction");
        continue;
      }
      ending_taken_[i] = true;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  } catch (...) {
    Restore();
    throw;
  }
}

void SignalHandling::Restore() {
  if (restored_) return;
  restored_ = true;
  for (int i = 0; i < kEndingCount; ++i) {
    if (ending_taken_[i]) sigaction(kEnding[i], &old_endings_[i], nullptr);
  }
  restore_ready = 0;
  // A signal still waiting was meant for the program now ending (a hangup often comes
  // twice): ignoring it for a moment drops it, so it cannot meet the old handling once the
  // mask is lifted.
  for (int signal : kCaught) SetActionQuietly(signal, SIG_IGN);
  for (int i = installed_ - 1; i >= 0; --i) sigaction(SignalAt(i), &old_actions_[i], nullptr);
  pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  active = nullptr;
  ClearNotes();
}

bool SignalHandling::Active() {
  return active != nullptr;
}

void SignalHandling::LetCommandHaveInterrupt() {
  if (active == nullptr) return;
  SetAction(SIGINT, SIG_IGN, nullptr);
  SetAction(SIGQUIT, SIG_IGN, nullptr);
  // A stop of the whole job stops the program too, as the shell expects of its job.
  if (!active->stop_ignored_) SetAction(SIGTSTP, SIG_DFL, nullptr);
}

void SignalHandling::TakeBackInterrupt() {
  if (active == nullptr) return;
  // Linux keeps a blocked signal even while it is ignored; setting SIG_IGN once more drops a
  // Ctrl-C that was the command's, before the handler could see it.
  SetAction(SIGINT, SIG_IGN, nullptr);
  SetAction(SIGINT, NoteSignal, nullptr);
  if (active->ending_taken_[kQuitAt]) {
    TakeEnding(SIGQUIT, nullptr);
  } else {
    Check(sigaction(SIGQUIT, &active->old_endings_[kQuitAt], nullptr), "sigaction");
  }
  if (!active->stop_ignored_) SetAction(SIGTSTP, NoteSignal, nullptr);
  // A stop and continue while the command ran was the command's: the screen it left is
  // not the program's to draw again.
  DropPendingContinue();
}

void SignalHandling::KeepTerminalToRestore(const termios* found, std::string_view leave) {
  restore_ready = 0;
  std::atomic_signal_fence(std::memory_order_release);
  terminal_found = found;
  leave_sequence = leave;
  std::atomic_signal_fence(std::memory_order_release);
  restore_ready = 1;
}

void SignalHandling::SetScreenOpen(bool open) {
  screen_open = open ? 1 : 0;
}

void SignalHandling::StopHere() {
  if (active == nullptr || active->stop_ignored_) return;
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // At its default and let through, SIGTSTP stops the program inside the unblocking call;
  // SIGCONT lets it go on from there. (A program whose process group has no shell above it
  // is not stopped by the system, and simply goes on.)
  SetActionQuietly(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  SetActionQuietly(SIGTSTP, NoteSignal);
  // The SIGCONT that ended the stop is this stop's own: the caller takes the terminal back.
  DropPendingContinue();
}

sigset_t SignalHandling::Changed() {
  sigset_t changed;
  sigemptyset(&changed);
  for (int i = 0; i < kHandled; ++i) sigaddset(&changed, SignalAt(i));
  for (int signal : kEnding) sigaddset(&changed, signal);
  return changed;
}

WaitResult WaitForEvent(int fd, int timeout_ms) {
  fd_set readable;
  FD_ZERO(&readable);
  if (fd >= 0) FD_SET(fd, &readable);
  timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  const int ready = pselect(fd + 1, fd >= 0 ? &readable : nullptr, nullptr, nullptr,
                            timeout_ms < 0 ? nullptr : &timeout,
                            active != nullptr ? &active->wait_mask() : nullptr);
  if (ready > 0) return WaitResult::kReady;
  if (ready == 0) return WaitResult::kTimeout;
  return errno == EINTR ? WaitResult::kSignal : WaitResult::kError;
}

bool TakeInterrupt() {
  return TakeNote(interrupt_note);
}

bool TakeResized() {
  return TakeNote(resize_note);
}

bool TakeStopRequest() {
  return TakeNote(stop_note);
}

bool TakeContinued() {
  return TakeNote(continue_note);
}

bool TerminateRequested() {
  return terminate_note != 0;
}

}  // namespace keldomar

#include "console/signals_posix.h"

#include <sys/select.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/signalfd.h>
// The caught signals are read from a descriptor instead of being met by handlers: the same
// "only while waiting" as the handlers under pselect's mask, without a system call to install
// each of them.
#define KELDOMAR_SIGNAL_QUEUE 1
#endif

#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "host/ending_signals_posix.h"
#include "host/pending_files_posix.h"
#include "host/signal_action_posix.h"

namespace keldomar {
namespace {

// The only mutable state outside objects: what signal handlers may touch.
volatile sig_atomic_t interrupt_note = 0;
volatile sig_atomic_t terminate_note = 0;
volatile sig_atomic_t resize_note = 0;
volatile sig_atomic_t stop_note = 0;
volatile sig_atomic_t continue_note = 0;
// While a command runs, Ctrl-C, Ctrl-\ and Ctrl-Z are the command's.
volatile sig_atomic_t command_has_interrupt = 0;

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

// Takes a signal still blocked as seen.
void DropPending(int signal) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  const timespec now{0, 0};
  while (sigtimedwait(&one, nullptr, &now) == signal) {
  }
}

// Takes a SIGCONT still blocked, and its note, as seen.
void DropPendingContinue() {
  DropPending(SIGCONT);
  continue_note = 0;
}

// True once when a handler has noted its signal since the last look.
bool TakeNote(volatile sig_atomic_t& note) {
  if (note == 0) return false;
  note = 0;
  return true;
}

// The caught signals, or the caught and the ending ones that can be held.
sigset_t CaughtSet(bool with_endings) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kCaught) sigaddset(&set, signal);
  if (with_endings) {
    for (int signal : kEnding) {
      if (!host::IsFaultSignal(signal)) sigaddset(&set, signal);
    }
  }
  return set;
}

// The one in force reads the caught signals from a queue.
bool Queued() {
  return active != nullptr && active->queue() >= 0;
}

#if defined(KELDOMAR_SIGNAL_QUEUE)
// What a handler would have noted, for a signal read from the queue.
void Arrived(int signal) {
  switch (signal) {
    case SIGINT:
      if (command_has_interrupt == 0) interrupt_note = 1;
      break;
    case SIGTSTP:
      if (host::IsIgnored(SIGTSTP)) break;  // never changed here: as found
      // The job stops, the command with the program, as the shell expects of its job.
      if (command_has_interrupt != 0) {
        SignalHandling::StopHere();
        break;
      }
      stop_note = 1;
      break;
    default:
      NoteSignal(signal);
      break;
  }
}

// Reads every signal waiting in the queue; `note` false drops them.
void TakeQueued(int queue, bool note) {
  signalfd_siginfo got[8];
  for (;;) {
    const ssize_t size = read(queue, got, sizeof got);
    if (size <= 0) return;  // EAGAIN: all taken
    for (std::size_t i = 0; i < static_cast<std::size_t>(size) / sizeof got[0]; ++i) {
      if (note) Arrived(static_cast<int>(got[i].ssi_signo));
    }
  }
}
#endif

}  // namespace

bool SignalHandling::InstalledAt(int index) const {
  constexpr int caught = sizeof(kCaught) / sizeof(int);
  return queue_ < 0 || index >= caught;
}

SignalHandling::SignalHandling() {
  static_assert(kHandled == kHandledSignals);
  static_assert(kEndingCount <= kMostEndingSignals);
  if (active != nullptr) throw std::logic_error("signal handling installed twice");
  ClearNotes();
  command_has_interrupt = 0;
  // The ending signals are held only while they are taken, below: one found ignored is
  // given back at once, and must not meet the handler in between. A fault signal cannot be
  // held; it comes only from the program's own fault.
  const sigset_t held = CaughtSet(true);
  const int blocked = pthread_sigmask(SIG_BLOCK, &held, &old_mask_);
  if (blocked != 0) throw std::system_error(blocked, std::generic_category(), "sigmask");
  wait_mask_ = old_mask_;
  for (int signal : kCaught) sigdelset(&wait_mask_, signal);
  active = this;
  try {
#if defined(KELDOMAR_SIGNAL_QUEUE)
    const sigset_t caught = CaughtSet(false);
    // Refused (a sandbox, no descriptor left), the handlers below take them instead.
    queue_ = signalfd(-1, &caught, SFD_NONBLOCK | SFD_CLOEXEC);
#endif
    constexpr int caught_count = sizeof(kCaught) / sizeof(int);
    for (; installed_ < kHandled; ++installed_) {
      if (!InstalledAt(installed_)) continue;
      SetAction(SignalAt(installed_), installed_ < caught_count ? NoteSignal : SIG_IGN,
                &old_actions_[installed_]);
      // Started with job control stops ignored (as by nohup), the program does not stop.
      if (SignalAt(installed_) == SIGTSTP && host::IsIgnoredAction(old_actions_[installed_])) {
        stop_ignored_ = true;
        SetAction(SIGTSTP, SIG_IGN, nullptr);
      }
    }
    // One call a signal takes it and reads what it had.
    for (int i = 0; i < kEndingCount; ++i) {
      TakeEnding(kEnding[i], &old_endings_[i]);
      if (host::IsIgnoredAction(old_endings_[i])) {
        Check(sigaction(kEnding[i], &old_endings_[i], nullptr), "sigaction");
        continue;
      }
      ending_taken_[i] = true;
    }
    sigset_t caught_held = old_mask_;
    for (int signal : kCaught) sigaddset(&caught_held, signal);
    pthread_sigmask(SIG_SETMASK, &caught_held, nullptr);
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
  // twice): it is dropped, so that it cannot meet the old handling once the mask is lifted.
#if defined(KELDOMAR_SIGNAL_QUEUE)
  if (queue_ >= 0) {
    TakeQueued(queue_, false);
    close(queue_);
  }
#endif
  if (queue_ < 0) {
    for (int signal : kCaught) SetActionQuietly(signal, SIG_IGN);
  }
  if (children_watched_) sigaction(SIGCHLD, &old_child_, nullptr);
  for (int i = installed_ - 1; i >= 0; --i) {
    if (InstalledAt(i)) sigaction(SignalAt(i), &old_actions_[i], nullptr);
  }
  queue_ = -1;
  pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  active = nullptr;
  ClearNotes();
  command_has_interrupt = 0;
}

bool SignalHandling::Active() {
  return active != nullptr;
}

void SignalHandling::WatchChildren() {
  if (!Queued() || active->children_watched_) return;
  // Found ignored, SIGCHLD would have the system reap the children before the wait sees
  // them end. Set when the first child is started, not before the first frame.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  Check(sigaction(SIGCHLD, &action, &active->old_child_), "sigaction");
  active->children_watched_ = true;
}

void SignalHandling::LetCommandHaveInterrupt() {
  if (active == nullptr) return;
  command_has_interrupt = 1;
  if (!Queued()) SetAction(SIGINT, SIG_IGN, nullptr);
  SetAction(SIGQUIT, SIG_IGN, nullptr);
  // A stop of the whole job stops the program too, as the shell expects of its job.
  if (!Queued() && !active->stop_ignored_) SetAction(SIGTSTP, SIG_DFL, nullptr);
}

void SignalHandling::TakeBackInterrupt() {
  if (active == nullptr) return;
  // Linux keeps a blocked signal even while it is ignored; it is taken here as seen, so that
  // a Ctrl-C that was the command's never reaches the program.
  if (Queued()) {
    DropPending(SIGINT);
  } else {
    SetAction(SIGINT, SIG_IGN, nullptr);
    SetAction(SIGINT, NoteSignal, nullptr);
  }
  command_has_interrupt = 0;
  interrupt_note = 0;
  if (active->ending_taken_[kQuitAt]) {
    TakeEnding(SIGQUIT, nullptr);
  } else {
    Check(sigaction(SIGQUIT, &active->old_endings_[kQuitAt], nullptr), "sigaction");
  }
  if (!Queued() && !active->stop_ignored_) SetAction(SIGTSTP, NoteSignal, nullptr);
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
  // is not stopped by the system, and simply goes on.) Read from the queue, SIGTSTP keeps
  // the action found, which is the default: an ignored one never gets here.
  if (!Queued()) SetActionQuietly(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  if (!Queued()) SetActionQuietly(SIGTSTP, NoteSignal);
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
  const int queue = active != nullptr ? active->queue() : -1;
  if (queue >= 0) FD_SET(queue, &readable);
  const int count = (fd > queue ? fd : queue) + 1;
  timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  // Where the caught signals come through a queue, the mask stays as it is.
  const sigset_t* mask = active != nullptr && queue < 0 ? &active->wait_mask() : nullptr;
  const int ready = pselect(count, count > 0 ? &readable : nullptr, nullptr, nullptr,
                            timeout_ms < 0 ? nullptr : &timeout, mask);
  if (ready < 0) return errno == EINTR ? WaitResult::kSignal : WaitResult::kError;
  if (ready == 0) return WaitResult::kTimeout;
#if defined(KELDOMAR_SIGNAL_QUEUE)
  if (queue >= 0 && FD_ISSET(queue, &readable)) {
    TakeQueued(queue, true);
    return WaitResult::kSignal;  // the notes first; the input is seen by the next wait
  }
#endif
  return WaitResult::kReady;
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

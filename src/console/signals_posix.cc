#include "console/signals_posix.h"

#include <sys/select.h>

#include <cerrno>
#include <system_error>

namespace keldomar {
namespace {

// The only mutable state outside objects: what signal handlers may touch.
volatile sig_atomic_t interrupt_note = 0;
volatile sig_atomic_t terminate_note = 0;
volatile sig_atomic_t resize_note = 0;

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD};
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
constexpr int kHandled = sizeof(kCaught) / sizeof(int) + sizeof(kIgnored) / sizeof(int);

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
    default:
      break;  // SIGCHLD only has to end the wait
  }
}

// The one in force, for the waits' mask.
const SignalHandling* active = nullptr;

void ClearNotes() {
  interrupt_note = 0;
  terminate_note = 0;
  resize_note = 0;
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

}  // namespace

SignalHandling::SignalHandling() {
  static_assert(kHandled == kHandledSignals);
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
    Check(sigaction(SIGQUIT, nullptr, &old_quit_), "sigaction");
    constexpr int caught_count = sizeof(kCaught) / sizeof(int);
    for (; installed_ < kHandled; ++installed_) {
      SetAction(SignalAt(installed_), installed_ < caught_count ? NoteSignal : SIG_IGN,
                &old_actions_[installed_]);
    }
  } catch (...) {
    Restore();
    throw;
  }
}

void SignalHandling::Restore() {
  if (restored_) return;
  restored_ = true;
  // A signal still waiting was meant for the program now ending (a hangup often comes
  // twice): ignoring it for a moment drops it, so it cannot meet the old handling once the
  // mask is lifted.
  for (int signal : kCaught) SetActionQuietly(signal, SIG_IGN);
  for (int i = installed_ - 1; i >= 0; --i) sigaction(SignalAt(i), &old_actions_[i], nullptr);
  sigaction(SIGQUIT, &old_quit_, nullptr);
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
}

void SignalHandling::TakeBackInterrupt() {
  if (active == nullptr) return;
  // Linux keeps a blocked signal even while it is ignored; setting SIG_IGN once more drops a
  // Ctrl-C that was the command's, before the handler could see it.
  SetAction(SIGINT, SIG_IGN, nullptr);
  SetAction(SIGINT, NoteSignal, nullptr);
  Check(sigaction(SIGQUIT, &active->old_quit_, nullptr), "sigaction");
}

sigset_t SignalHandling::Changed() {
  sigset_t changed;
  sigemptyset(&changed);
  for (int i = 0; i < kHandled; ++i) sigaddset(&changed, SignalAt(i));
  sigaddset(&changed, SIGQUIT);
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
  if (interrupt_note == 0) return false;
  interrupt_note = 0;
  return true;
}

bool TakeResized() {
  if (resize_note == 0) return false;
  resize_note = 0;
  return true;
}

bool TerminateRequested() {
  return terminate_note != 0;
}

}  // namespace keldomar

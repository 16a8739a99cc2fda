#pragma once
// The program's signal handling, shared by the terminal and the command runner. Handlers
// only note what arrived; the caught signals stay blocked except inside WaitForEvent, so a
// signal can never slip in between looking at the notes and going to sleep.

#include <signal.h>

namespace keldomar {

class SignalHandling {
 public:
  // Catches SIGINT, SIGTERM, SIGHUP, SIGWINCH and SIGCHLD and blocks them; ignores SIGPIPE
  // and SIGXFSZ, so that a failed write reports EPIPE or EFBIG instead of ending the
  // program. Throws std::system_error when the system refuses. One may exist at a time.
  SignalHandling();
  ~SignalHandling() { Restore(); }
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;

  // Puts back the handlers and the signal mask found at construction; later calls do
  // nothing.
  void Restore();

  // True while a SignalHandling is in force.
  static bool Active();

  // While a command runs, Ctrl-C and Ctrl-\ are the command's: SIGINT and SIGQUIT are
  // ignored here, then caught again (SIGQUIT as found) with any SIGINT that came meanwhile
  // dropped. Do nothing when none is in force.
  static void LetCommandHaveInterrupt();
  static void TakeBackInterrupt();

  // Every signal whose handling this changes: a child process gets them at their default.
  static sigset_t Changed();

  // The mask the waits sleep with: the one found, with the caught signals let in.
  const sigset_t& wait_mask() const { return wait_mask_; }

 private:
  static constexpr int kHandledSignals = 7;  // caught and ignored
  struct sigaction old_actions_[kHandledSignals];
  struct sigaction old_quit_;
  sigset_t old_mask_;
  sigset_t wait_mask_;
  int installed_ = 0;
  bool restored_ = false;
};

enum class WaitResult { kReady, kTimeout, kSignal, kError };

// Sleeps until `fd` is readable (no fd when -1), a caught signal arrives, or `timeout_ms`
// has passed (< 0: no limit). The caught signals are let in only during the sleep.
WaitResult WaitForEvent(int fd, int timeout_ms);

// The notes the handlers left. Interrupt and resize are taken once; a request to terminate
// (SIGTERM, SIGHUP) stays until the SignalHandling ends.
bool TakeInterrupt();
bool TakeResized();
bool TerminateRequested();

}  // namespace keldomar

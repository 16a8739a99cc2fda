#pragma once
// The program's signal handling, shared by the terminal and the command runner. The signals
// the program lives through stay blocked and are only noted inside WaitForEvent, so a signal
// can never slip in between looking at the notes and going to sleep: on Linux they are read
// there from a signalfd, elsewhere handlers note them while pselect lets them in. The
// signals that end the program give the terminal back from their handler, then end it by
// the same signal.

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace keldomar {

class SignalHandling {
 public:
  // Catches SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD, SIGTSTP and SIGCONT and blocks
  // them; ignores SIGPIPE and SIGXFSZ, so that a failed write reports EPIPE or EFBIG
  // instead of ending the program. Every other signal that ends a program (SIGQUIT, the
  // user and timer signals, the crash signals) restores the terminal first. A signal found
  // ignored stays ignored. Throws std::system_error when the system refuses. One may exist
  // at a time.
  SignalHandling();
  ~SignalHandling() { Restore(); }
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;

  // Puts back the handlers and the signal mask found at construction; later calls do
  // nothing.
  void Restore();

  // True while a SignalHandling is in force.
  static bool Active();

  // Before the first child starts: a SIGCHLD found ignored would have the system reap the
  // children unseen, so it is put at its default. Does nothing when none is in force.
  static void WatchChildren();

  // While a command runs, Ctrl-C, Ctrl-\ and Ctrl-Z are the command's: SIGINT and SIGQUIT
  // are ignored here and SIGTSTP stops the program with the command, then all are caught
  // again with any SIGINT that came meanwhile dropped. Do nothing when none is in force.
  static void LetCommandHaveInterrupt();
  static void TakeBackInterrupt();

  // What the handlers of the ending signals give back: the terminal mode found (none when
  // standard input is no terminal) and, while the program's screen is open, `leave` written
  // to standard output. Both must outlive the SignalHandling.
  static void KeepTerminalToRestore(const termios* found, std::string_view leave);
  static void SetScreenOpen(bool open);

  // Stops the program as SIGTSTP at its default would, and returns once it is continued.
  // The caller gives the terminal back first and takes it again after.
  static void StopHere();

  // Every signal whose handling this changes: a child process gets them at their default.
  static sigset_t Changed();

  // The mask the waits sleep with: the one found, with the caught signals let in.
  const sigset_t& wait_mask() const { return wait_mask_; }
  // Where the caught signals are read from; -1 where handlers note them.
  int queue() const { return queue_; }

 private:
  static constexpr int kHandledSignals = 9;      // caught and ignored
  static constexpr int kMostEndingSignals = 16;  // restore the terminal, then end
  struct sigaction old_actions_[kHandledSignals];
  struct sigaction old_endings_[kMostEndingSignals];
  bool ending_taken_[kMostEndingSignals] = {};
  bool stop_ignored_ = false;  // SIGTSTP was found ignored: it stays so
  // Whether the constructor installs a handler for the handled signal at `index`.
  bool InstalledAt(int index) const;

  sigset_t old_mask_;
  sigset_t wait_mask_;
  int queue_ = -1;
  struct sigaction old_child_ {};
  bool children_watched_ = false;
  int installed_ = 0;
  bool restored_ = false;
};

enum class WaitResult { kReady, kTimeout, kSignal, kError };

// Sleeps until `fd` is readable (no fd when -1), a caught signal arrives, or `timeout_ms`
// has passed (< 0: no limit). The caught signals are let in only during the sleep.
WaitResult WaitForEvent(int fd, int timeout_ms);

// The notes the handlers left. Interrupt, resize, stop and continue are taken once; a
// request to terminate (SIGTERM, SIGHUP) stays until the SignalHandling ends.
bool TakeInterrupt();
bool TakeResized();
bool TakeStopRequest();
bool TakeContinued();
bool TerminateRequested();

}  // namespace keldomar

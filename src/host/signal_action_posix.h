#pragma once
// A signal action set for one scope: the actions found are put back when it ends, on
// every path.

#include <signal.h>

#include <initializer_list>
#include <vector>

namespace host {

class ScopedSignalAction {
 public:
  // Gives each of `signals` the handler (a function, SIG_IGN or SIG_DFL). Without
  // SA_RESTART, so that a blocking call the signal interrupts returns and its caller sees
  // the signal. A signal the system refuses is left as it was.
  ScopedSignalAction(std::initializer_list<int> signals, void (*handler)(int))
      : ScopedSignalAction(std::vector<int>(signals), handler) {}
  ScopedSignalAction(const std::vector<int>& signals, void (*handler)(int));
  ScopedSignalAction(const ScopedSignalAction&) = delete;
  ScopedSignalAction& operator=(const ScopedSignalAction&) = delete;
  ~ScopedSignalAction();

 private:
  struct Found {
    int signal;
    struct sigaction action;
  };
  std::vector<Found> found_;
};

// Whether `action` ignores its signal (SIG_IGN, not a siginfo handler).
bool IsIgnoredAction(const struct sigaction& action);

// Whether `signal` is ignored now; for one the program never changed, as it was found.
bool IsIgnored(int signal);

}  // namespace host

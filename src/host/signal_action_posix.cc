/*
 * Sets one handler for several signals and records each action it replaced for the destructor.
 */
#include "host/signal_action_posix.h"

namespace host {

ScopedSignalAction::ScopedSignalAction(const std::vector<int>& signals, void (*handler)(int)) {
  // Room is taken before any action changes: if push_back threw later, no destructor would run to
  // undo them.
  found_.reserve(signals.size());
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal : signals) {
    Found found{signal, {}};
    if (sigaction(signal, &action, &found.action) == 0) found_.push_back(found);
  }
}

ScopedSignalAction::~ScopedSignalAction() {
  // Backwards, so that a signal listed twice ends with the action found first, not with `handler`.
  for (auto it = found_.rbegin(); it != found_.rend(); ++it) {
    sigaction(it->signal, &it->action, nullptr);
  }
}

bool IsIgnoredAction(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

bool IsIgnored(int signal) {
  struct sigaction now {};
  return sigaction(signal, nullptr, &now) == 0 && IsIgnoredAction(now);
}

}  // namespace host

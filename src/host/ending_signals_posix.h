#pragma once
// The signals that end a program by their default action, for the handlers that must
// tidy up before it goes.

#include <signal.h>

#include <cstddef>

namespace host {

inline constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGXFSZ, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGSYS,
#ifdef SIGPWR
    SIGPWR,
#endif
};
inline constexpr std::size_t kEndingSignalCount = sizeof(kEndingSignals) / sizeof(int);

// Raised by the program's own instructions (or abort()): holding them back would not stop
// them.
constexpr bool IsFaultSignal(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
         signal == SIGSYS || signal == SIGABRT;
}

}  // namespace host

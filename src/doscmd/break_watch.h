#pragma once
// Ctrl-C while a built-in command works through a long job (a listing): the job ends at
// once, as DOS ends it, and the interpreter goes on. Without a watch, Ctrl-C ends doscmd
// by its default action.

#include <optional>

#include "host/signal_action_posix.h"

namespace doscmd {

// While one exists, SIGINT (Ctrl-C from the terminal, or a `kill -INT`) is noted instead
// of ending the program, and interrupts a blocked write or read. A SIGINT that was ignored
// when the watch began stays ignored. One at a time.
class BreakWatch {
 public:
  BreakWatch();
  BreakWatch(const BreakWatch&) = delete;
  BreakWatch& operator=(const BreakWatch&) = delete;
  ~BreakWatch();

  // True once Ctrl-C came, as a signal or as the key read at a prompt (Request).
  bool requested() const;
  void Request();

 private:
  std::optional<host::ScopedSignalAction> action_;
};

// True while a watch exists and Ctrl-C came: output being written can stop.
bool BreakRequested();

// What DOS shows where Ctrl-C ended a command.
inline constexpr const char* kBreakShown = "^C";

// The Ctrl-C key as read at a prompt.
inline constexpr char kBreakKey = '\x03';

}  // namespace doscmd

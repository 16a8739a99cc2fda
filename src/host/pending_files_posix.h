#pragma once
// Files that must not outlive the program: a temporary being written beside its target.
// While one is pending, a signal that ends the program removes it first. Each ending
// signal left at its default action gets, for that time, a handler that removes the
// pending files and ends the program by the same signal. A program that ends itself from
// a handler of its own calls RemovePendingFiles() there. Signals the program ignores stay
// ignored, and those it handles without ending stay its own.

#include <signal.h>

namespace host {

// Holds back the ending signals that come from outside (not the faults a program makes
// itself) for its scope, so that creating a file and making it pending is one step to a
// signal.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  ~EndingSignalsHeld();

 private:
  sigset_t saved_;
};

// Makes `path` pending until ForgetPendingFile(path). False when it cannot be kept (too
// many pending, or a path too long): the file is then removed only by its owner.
bool AddPendingFile(const char* path);
void ForgetPendingFile(const char* path);

// Removes every pending file. Async-signal-safe, for handlers that end the program.
void RemovePendingFiles();

}  // namespace host

#pragma once
// The command seam: runs one line through the command interpreter and waits for it. Tests
// put a recording runner here; the real one starts the interpreter as a process.

#include <string>

namespace keldomar {

enum class RunOutcome {
  kFinished,     // the interpreter ran and ended, whatever its exit status
  kNoMemory,     // the system had too little memory to start it
  kCannotStart,  // missing, not a program, not executable, ...
  kTerminate,    // the program was told to end (SIGTERM, SIGHUP) while the command ran;
                 // the command has been stopped and waited for
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // `line` is in code page 437, at most 124 bytes (checked by the caller).
  virtual RunOutcome Run(const std::string& line) = 0;
  // What keeps every line from running, for one line on stderr after a fatal report once
  // the terminal is given back; "" when nothing is known to be missing.
  virtual std::string MissingInterpreter() const { return ""; }
};

}  // namespace keldomar

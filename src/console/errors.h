#pragma once
// The ways a console operation stops the program. Actions never catch these; main does,
// and runs the common ending.

#include <stdexcept>
#include <string>

namespace keldomar {

// An operation that cannot be carried out. `message` is the text the player sees
// ("Illegal function call", "Disk full", ...); `step` names the failing step for the
// report's address part.
class FatalError : public std::runtime_error {
 public:
  FatalError(std::string message, std::string step)
      : std::runtime_error(message), message_(std::move(message)), step_(std::move(step)) {}
  const std::string& message() const { return message_; }
  const std::string& step() const { return step_; }
  // The report's one line: the message, then where it happened ("... in module KELDOMAR at
  // address <step>"). The screen and the line on stderr after the end both show it.
  std::string Report() const;

 private:
  std::string message_;
  std::string step_;
};

// Ctrl-Break (Ctrl-C on a terminal, or SIGINT) seen between operations.
struct BreakRequest {};

// The program ends without a report: EndProgram, end of input, SIGTERM or SIGHUP.
struct ProgramEnd {
  enum class Reason { kEndProgram, kEndOfInput, kTerminated };
  Reason reason;
};

}  // namespace keldomar

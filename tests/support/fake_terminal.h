#pragma once
// Stand-ins for the console's seams in action tests: a terminal fed with scripted input and
// a command runner that records every line, so a test can compare whole records.

#include <functional>
#include <string>
#include <vector>

#include "console/command_runner.h"
#include "console/terminal_port.h"

namespace keldomar::tests {

class FakeTerminal : public TerminalPort {
 public:
  // Bytes that the next input waits will return, in order; when they run out, input ends.
  void Type(std::string bytes) { input_ += bytes; }

  void Write(std::string_view bytes) override {
    output_.append(bytes);
    ++writes_;
  }
  InputStatus WaitInput(std::string& bytes, int timeout_ms) override;
  std::optional<TerminalSize> Size() override { return TerminalSize{25, 80}; }
  void HandOver() override { ++handovers_; }
  void TakeBack() override {}
  bool IsInteractive() const override { return interactive_; }

  void set_interactive(bool interactive) { interactive_ = interactive; }
  const std::string& output() const { return output_; }
  int writes() const { return writes_; }
  int handovers() const { return handovers_; }
  // Where the fake terminal says its cursor is after a command; no answer when unset.
  void set_cursor_after_command(int row, int col) { cursor_row_ = row, cursor_col_ = col; }

 private:
  std::string input_;
  std::string output_;
  int writes_ = 0;
  int handovers_ = 0;
  bool interactive_ = false;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  std::size_t answered_ = 0;
};

class RecordingRunner : public CommandRunner {
 public:
  RunOutcome Run(const std::string& line) override {
    lines_.push_back(line);
    if (on_run_) on_run_(line);
    return outcome_;
  }
  const std::vector<std::string>& lines() const { return lines_; }
  void set_outcome(RunOutcome outcome) { outcome_ = outcome; }
  // Called for each line, e.g. to type the keys a command would consume.
  void on_run(std::function<void(const std::string&)> hook) { on_run_ = std::move(hook); }

 private:
  std::vector<std::string> lines_;
  RunOutcome outcome_ = RunOutcome::kFinished;
  std::function<void(const std::string&)> on_run_;
};

}  // namespace keldomar::tests

#pragma once
// The console test double that the console, menu and action tests share: the real console,
// with its screen model, over stand-ins for its seams: a terminal fed with scripted input on
// a clock of its own, a command runner that records every line and a folder whose files the
// test names. A test compares whole records without a real terminal, interpreter or disk.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "console/command_runner.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/folder_port.h"
#include "console/terminal_port.h"

namespace keldomar::tests {

// Time on the fake terminal passes only while the console waits for input: a wait with a
// time limit that no scripted input falls within takes exactly that limit, so a test sees
// what happens on either side of a time-out without waiting for it.
class FakeTerminal : public TerminalPort {
 public:
  // Bytes that arrive at once (after all typed so far); when input runs out, it ends.
  void Type(std::string bytes) { TypeAfter(0, std::move(bytes)); }
  // Bytes that arrive `after_ms` on the terminal's clock after the ones typed before them.
  void TypeAfter(int after_ms, std::string bytes);

  void Write(std::string_view bytes) override {
    output_.append(bytes);
    ++writes_;
  }
  InputStatus WaitInput(std::string& bytes, int timeout_ms) override;
  std::chrono::steady_clock::time_point Now() const override { return now_; }
  std::optional<TerminalSize> Size() override { return TerminalSize{25, 80}; }
  void HandOver() override { ++handovers_; }
  void TakeBack() override {}
  bool IsInteractive() const override { return interactive_; }

  void set_interactive(bool interactive) { interactive_ = interactive; }
  const std::string& output() const { return output_; }
  int writes() const { return writes_; }
  int handovers() const { return handovers_; }
  // Where the fake terminal says its cursor is after a command, `delay_ms` after the
  // question; no answer when unset.
  void set_cursor_after_command(int row, int col, int delay_ms = 0) {
    cursor_row_ = row, cursor_col_ = col, cursor_delay_ms_ = delay_ms;
  }

 private:
  struct Arrival {
    std::chrono::steady_clock::time_point at;
    std::string bytes;
  };
  void Arrive(std::chrono::steady_clock::time_point at, std::string bytes);
  void AnswerCursorQueries();

  std::chrono::steady_clock::time_point now_{};
  std::deque<Arrival> arrivals_;  // in the order of their times
  std::chrono::steady_clock::time_point last_typed_{};
  std::string output_;
  int writes_ = 0;
  int handovers_ = 0;
  bool interactive_ = false;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  int cursor_delay_ms_ = 0;
  std::size_t answered_ = 0;
};

class RecordingRunner : public CommandRunner {
 public:
  RunOutcome Run(const std::string& line) override {
    lines_.push_back(line);
    return outcome_;
  }
  const std::vector<std::string>& lines() const { return lines_; }
  void set_outcome(RunOutcome outcome) { outcome_ = outcome; }
  // Called for each line, e.g. to type the keys a command would consume.

 private:
  std::vector<std::string> lines_;
  RunOutcome outcome_ = RunOutcome::kFinished;
};

// The files of the current folder as the test lists them, by the names the program asks for.
class FakeFolder : public FolderPort {
 public:
  void Add(std::string name, std::string content) { files_[std::move(name)] = std::move(content); }

  std::optional<bool> SameContent(std::string_view a, std::string_view b) override {
    const auto first = files_.find(std::string(a));
    const auto second = files_.find(std::string(b));
    if (first == files_.end() || second == files_.end()) return std::nullopt;
    return first->second == second->second;
  }

 private:
  std::map<std::string, std::string> files_;
};

using Lines = std::vector<std::string>;

struct ConsoleRig {
  FakeTerminal terminal;
  RecordingRunner runner;
  FakeFolder folder;
  Console console{terminal, runner, folder};

  // Types `keys`, then runs the action, which must return (not end the program).
  template <typename Action>
  void Run(Action action, const std::string& keys) {
    terminal.Type(keys);
    try {
      action(console);
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << "the action asked for more input than " << ::testing::PrintToString(keys);
    }
  }
};

// One rig for the whole test; a table of cases makes a ConsoleRig of its own for each.
struct ConsoleTest : ::testing::Test, ConsoleRig {
  using ConsoleRig::Run;  // not GoogleTest's own
};

}  // namespace keldomar::tests

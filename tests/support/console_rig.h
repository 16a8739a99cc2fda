#pragma once
// The console test double that the console, menu and action tests share: the real console,
// with its screen model, over a terminal fed with scripted keys, a runner that records each
// command line and a folder whose files the test names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "support/fake_terminal.h"

namespace keldomar::tests {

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

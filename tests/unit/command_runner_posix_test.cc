#include "console/command_runner_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace keldomar {
namespace {

namespace fs = std::filesystem;

class CommandRunnerTest : public ::testing::Test {
 protected:
  // A stand-in interpreter: a shell script with the given body.
  std::string Script(const std::string& name, const std::string& body, bool executable = true) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
    return path.string();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  tests::TempFolder folder_;
  const fs::path dir_ = folder_.path();
};

TEST_F(CommandRunnerTest, RunsTheLineAsOneArgumentInUtf8) {
  const std::string out = (dir_ / "args").string();
  const std::string interpreter =
      Script("cmd", "printf '%s|%s|%s\\n' \"$#\" \"$1\" \"$2\" > '" + out + "'; exit 3");
  PosixCommandRunner runner(interpreter);
  // The exit status is not looked at: the command ran.
  EXPECT_EQ(runner.Run("copy  caf\x82.new \"x y\""), RunOutcome::kFinished);
  EXPECT_EQ(Read("args"), "2|/C|copy  café.new \"x y\"\n");
}

TEST_F(CommandRunnerTest, ChildStartsWithDefaultSignals) {
  if (!fs::exists("/proc/self/status")) GTEST_SKIP() << "no /proc to look at the child";
  const std::string out = (dir_ / "signals").string();
  // exec, so that sed reads the interpreter's own masks: they pass unchanged through exec,
  // whereas the shell blocks every signal for a moment whenever it starts a child.
  const std::string interpreter =
      Script("cmd", "exec sed -n 's/^\\(SigBlk\\|SigIgn\\):[[:space:]]*//p' /proc/self/status > '" +
                        out + "'");
  PosixCommandRunner runner(interpreter);
  EXPECT_EQ(runner.Run("x"), RunOutcome::kFinished);
  std::istringstream masks(Read("signals"));
  std::string blocked, ignored;
  ASSERT_TRUE(masks >> blocked >> ignored);
  EXPECT_EQ(std::stoull(blocked, nullptr, 16), 0u);
  // What we ignore ourselves must not reach the command.
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ull << (signal - 1)), 0u);
  }
}

TEST_F(CommandRunnerTest, WhatCannotStart) {
  fs::create_directory(dir_ / "folder");
  const std::string cases[] = {
      (dir_ / "missing").string(),
      (dir_ / "folder").string(),
      Script("not-executable", "exit 0", false),
      "\\COMMAND.COM",
  };
  for (const std::string& interpreter : cases) {
    SCOPED_TRACE(interpreter);
    EXPECT_EQ(PosixCommandRunner(interpreter).Run("dir"), RunOutcome::kCannotStart);
  }
}

TEST_F(CommandRunnerTest, TerminateStopsTheCommand) {
  // The command asks us to end, then would go on for far longer than the test.
  const struct {
    const char* name;
    const char* body;
  } cases[] = {
      {"polite", "kill -TERM $PPID; exec sleep 60"},
      {"stubborn", "trap '' TERM; kill -TERM $PPID; exec sleep 60"},  // needs SIGKILL
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PosixCommandRunner runner(Script(c.name, c.body));
    EXPECT_EQ(runner.Run("x"), RunOutcome::kTerminate);
    // No child is left: there is nothing to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  }
}

}  // namespace
}  // namespace keldomar

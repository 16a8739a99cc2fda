// External programs through the real doscmd: where they are looked for, what they get.

#include <gtest/gtest.h>

#include "doscmd/doscmd_run.h"
#include "support/pty_session.h"

namespace doscmd::tests {
namespace {

namespace fs = std::filesystem;

// The first line is what lets the system run the file directly as a program.
std::string Script(const std::string& body) {
  return "#!/bin/sh\n" + body + "\n";
}

// The same names lie in the current folder and in the PATH folder with different output, so the
// printed text tells which file was run.
class ExternalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path here = folder_.path();
    const fs::path bin = path_folder_.path();
    WriteFile(here / "tool", Script("echo here \"$@\""), 0755);
    WriteFile(bin / "tool", Script("echo path"), 0755);
    WriteFile(bin / "other", Script("echo path other"), 0755);
    WriteFile(here / "Game.SH", Script("echo game.sh"), 0755);
    // The system refuses to run a script without an interpreter line by itself, so doscmd has to
    // hand it to a shell.
    WriteFile(here / "bare.sh", "echo no first line", 0755);
    WriteFile(here / "notrun", Script("echo not executable"), 0644);
    WriteFile(bin / "notrun", Script("echo path notrun"), 0755);
    // Executable bits on a file this system cannot run (as on a FAT stick).
    WriteFile(here / "junk", std::string("\x01\x02\x03 not a program"), 0755);
    WriteFile(bin / "junk", Script("echo path junk"), 0755);
    WriteFile(here / "fails", Script("echo failing; exit 3"), 0755);
    WriteFile(here / "args", Script("for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo"), 0755);
  }
  // The test's folder stands first in PATH. The system folders after it supply the ordinary tools
  // a script may call.
  DoscmdRun Run(const std::string& line) {
    return RunDoscmd(folder_.path(), {"/C", line},
                     WithEnv("PATH", path_folder_.path().string() + ":/usr/bin:/bin"));
  }
  TempFolder folder_;
  TempFolder path_folder_;
};

TEST_F(ExternalTest, CurrentFolderFirstAnyCaseThenPath) {
  struct Case {
    std::string line;
    std::string output;
    int exit_code;
  };
  // notrun lacks the executable bit and junk cannot be started, so in both cases the search must
  // go on to PATH. tool.exe fails because a typed extension is not dropped to find plain tool. In
  // the args lines, doubled spaces and tabs separate words without making empty ones: "-map
  // /xgungame.con" arrives as two arguments.
  const std::vector<Case> cases = {
      {"tool", "here\n", 0},
      {"TOOL a b", "here a b\n", 0},
      {"other", "path other\n", 0},
      {"game", "game.sh\n", 0},
      {"GAME.sh", "game.sh\n", 0},
      {"bare", "no first line\n", 0},
      {"notrun", "path notrun\n", 0},
      {"junk", "path junk\n", 0},
      {"fails", "failing\n", 3},
      {"nosuchprogram", "Bad command or file name\n", 1},
      {"tool.exe", "Bad command or file name\n", 1},
      {"args -map  /xgungame.con", "[-map][/xgungame.con]\n", 0},
      {"args \t\xc3\xa9t\xc3\xa9.map 100%", "[\xc3\xa9t\xc3\xa9.map][100%]\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const DoscmdRun run = Run(c.line);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

// The whole line is refused before its command runs. "dir>x" shows that the sign counts without
// spaces around it.
TEST_F(ExternalTest, RedirectionAndPipesRunNothing) {
  for (const std::string line : {"echo hi > out.txt", "tool <in", "tool | other", "dir>x"}) {
    SCOPED_TRACE(line);
    const DoscmdRun run = Run(line);
    EXPECT_EQ(run.output,
              "Redirection and pipes (<, >, |) are not supported here; nothing was run\n");
    EXPECT_EQ(run.exit_code, 1);
  }
  // A shell creates the target of a redirection before it starts the command, so the absence of
  // these files shows that the line went to none.
  EXPECT_FALSE(fs::exists(folder_.path() / "out.txt"));
  EXPECT_FALSE(fs::exists(folder_.path() / "x"));
}

// RunDoscmd gives doscmd its own process group, which keeps this interrupt away from the test
// runner. "survived" must not appear, because the script's shell dies of the signal too.
TEST_F(ExternalTest, CtrlCBelongsToTheProgram) {
  // The program interrupts its whole process group, doscmd included: the program ends by
  // the signal, doscmd goes on with the batch file.
  WriteFile(folder_.path() / "interrupt", Script("kill -INT 0; echo survived"), 0755);
  WriteFile(folder_.path() / "go.bat", "@echo off\r\ninterrupt\r\necho after\r\n");
  const DoscmdRun run = Run("go");
  EXPECT_EQ(run.output, "after\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(ExternalTest, InterpreterAskedToEndStopsTheProgramFirst) {
  // The trap is set before "started" is printed, so once the test has seen that word the signal
  // cannot come too early. The shell runs a trap after the current command ends, and the short
  // sleep keeps that delay to about 0.05 seconds.
  WriteFile(folder_.path() / "game",
            Script("trap 'echo stopped >stopped.txt; exit 0' TERM\n"
                   "echo started\n"
                   "while :; do sleep 0.05; done"),
            0755);
  WriteFile(folder_.path() / "go.bat", "@echo off\r\ngame\r\necho after\r\n");
  keldomar::tests::PtyOptions options;
  options.argv = {DOSCMD_BIN, "/C", "go"};
  options.cwd = folder_.path().string();
  keldomar::tests::PtySession session(options);
  ASSERT_TRUE(session.WaitForText("started")) << session.Dump();
  session.Signal(SIGTERM);
  // SIGTERM is 15, so the code is 143. It is doscmd's own: the game ends with 0 from its trap.
  EXPECT_EQ(session.WaitExit(), 128 + SIGTERM);
  // The file is read once doscmd has ended, so it must have waited for the game to finish its
  // trap.
  EXPECT_EQ(ReadFile(folder_.path() / "stopped.txt"), "stopped\n") << "the game got the request";
  EXPECT_EQ(session.output().find("after"), std::string::npos) << "nothing runs after it";
}

}  // namespace
}  // namespace doscmd::tests

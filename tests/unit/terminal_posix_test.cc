#include "console/terminal_posix.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "console/escape_cells.h"

namespace keldomar {
namespace {

// Runs `body` in a child whose standard input and output are a new pseudo-terminal, after
// `typed_ahead` is waiting there; returns the child's exit status (its failing step, or 0)
// and collects what it wrote.
int InPty(const std::string& typed_ahead, const std::function<int()>& body, std::string& output) {
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (!typed_ahead.empty() && poll(&in, 1, 10000) != 1) _exit(90);
    _exit(body());
  }
  if (!typed_ahead.empty() && write(master, typed_ahead.data(), typed_ahead.size()) < 0) {
    return -1;
  }
  char buffer[4096];
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  close(master);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(PosixTerminalTest, RawModeKeepsTypeAheadAndRestoresExactly) {
  std::string output;
  const int failed_step = InPty(
      "ab\r",  // a whole line, so that the child can see it waiting in cooked mode
      [] {
        termios before;
        if (tcgetattr(STDIN_FILENO, &before) != 0) return 1;
        {
          PosixTerminal terminal;
          termios raw;
          tcgetattr(STDIN_FILENO, &raw);
          if (raw.c_lflag & (ICANON | ECHO | ISIG)) return 2;
          std::string bytes;
          // Typed before the terminal was taken over, still there: nothing was flushed.
          if (terminal.WaitInput(bytes, 1000) != InputStatus::kBytes || bytes != "ab\n") return 3;
          if (terminal.WaitInput(bytes, 0) != InputStatus::kTimeout) return 4;
          auto size = terminal.Size();
          if (!size || size->rows != 25 || size->cols != 80) return 5;
          terminal.HandOver();
          termios handed;
          tcgetattr(STDIN_FILENO, &handed);
          if (!SameMode(handed, before)) return 6;
          terminal.TakeBack();
          tcgetattr(STDIN_FILENO, &raw);
          if (raw.c_lflag & ICANON) return 7;
          terminal.Restore();
          terminal.Restore();  // a second ending changes nothing
        }
        termios after;
        tcgetattr(STDIN_FILENO, &after);
        return SameMode(before, after) ? 0 : 8;
      },
      output);
  EXPECT_EQ(failed_step, 0);
  const std::string leave(EscapeCells::LeaveSequence());
  EXPECT_EQ(output.find(EscapeCells::EnterSequence()), 4u);        // after the cooked echo of "ab"
  EXPECT_EQ(output.find(leave), output.size() - leave.size());  // left once, at the very end
}

TEST(PosixTerminalTest, SignalsBecomeInputStatus) {
  std::string output;
  const int failed_step = InPty(
      "",
      [] {
        PosixTerminal terminal;
        const struct {
          int signal;
          InputStatus status;
        } cases[] = {
            {SIGWINCH, InputStatus::kResized},
            {SIGINT, InputStatus::kInterrupt},
            {SIGHUP, InputStatus::kTerminate},
        };
        int step = 10;
        for (const auto& c : cases) {
          if (c.signal == SIGHUP) {
            // While a command runs, SIGINT is the command's alone: nothing is left for us.
            terminal.HandOver();
            kill(getpid(), SIGINT);
            terminal.TakeBack();
            std::string bytes;
            if (terminal.WaitInput(bytes, 0) != InputStatus::kTimeout) return 1;
          }
          kill(getpid(), c.signal);  // blocked until the wait, where it wakes it
          std::string bytes;
          if (terminal.WaitInput(bytes, -1) != c.status) return step;
          ++step;
        }
        // Asked once to end, every later wait says so too.
        std::string bytes;
        if (terminal.WaitInput(bytes, -1) != InputStatus::kTerminate) return step;
        return 0;
      },
      output);
  EXPECT_EQ(failed_step, 0);
}

TEST(PosixTerminalTest, WorksWithoutATerminal) {
  int input[2];
  int captured[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(captured), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(captured[1], STDOUT_FILENO);
    close(input[1]);
    close(captured[0]);
    const int failed_step = [] {
      PosixTerminal terminal;
      std::string bytes;
      if (terminal.IsInteractive()) return 1;
      if (terminal.WaitInput(bytes, 5000) != InputStatus::kBytes || bytes != "y\n") return 2;
      if (terminal.WaitInput(bytes, 5000) != InputStatus::kEndOfInput) return 3;
      if (terminal.WaitInput(bytes, -1) != InputStatus::kEndOfInput) return 4;  // and stays so
      return 0;
    }();
    _exit(failed_step);
  }
  close(input[0]);
  close(captured[1]);
  ASSERT_EQ(write(input[1], "y\n", 2), 2);
  close(input[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(captured[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, got);
  }
  close(captured[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Escape codes still go out: the program's screen is opened and left.
  EXPECT_EQ(output,
            std::string(EscapeCells::EnterSequence()) + std::string(EscapeCells::LeaveSequence()));
}

}  // namespace
}  // namespace keldomar

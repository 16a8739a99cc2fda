// A file being replaced, and a signal that ends the program meanwhile: the temporary goes
// with the program and the old file stays whole, whichever way the program meets the
// signal. Each case runs in a child process, which the signal ends.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "console/signals_posix.h"
#include "doscmd_run.h"
#include "dosfs/replace_file.h"
#include "gtest/gtest.h"

namespace doscmd::tests {
namespace {

using Files = std::map<std::string, std::string>;

// The wait status of a child process that ran `body`, then exited with 0.
int StatusOf(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  return status;
}

// Starts replacing `target`, writes part of the new content, then gets `signal`.
void SignalledWhileReplacing(const std::filesystem::path& target, int signal) {
  dosfs::ReplacementFile file(target);
  file.Write("new content, part 1");
  raise(signal);
  file.Write(", part 2");
  file.Commit();
}

TEST(ReplacementSignalsTest, EndingSignalRemovesTheTemporary) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGXCPU, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    TempFolder folder;
    WriteFile(folder.path() / "TARGET.DAT", "old");
    const int status =
        StatusOf([&] { SignalledWhileReplacing(folder.path() / "TARGET.DAT", signal); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(FolderContent(folder.path()), (Files{{"TARGET.DAT", "old"}}));
  }
}

TEST(ReplacementSignalsTest, SignalsTheProgramIgnoresOrHandlesStayItsOwn) {
  TempFolder folder;
  const std::filesystem::path target = folder.path() / "TARGET.DAT";
  {
    SCOPED_TRACE("ignored, as under nohup: the replacement goes on");
    WriteFile(target, "old");
    const int status = StatusOf([&] {
      signal(SIGHUP, SIG_IGN);
      SignalledWhileReplacing(target, SIGHUP);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(FolderContent(folder.path()), (Files{{"TARGET.DAT", "new content, part 1, part 2"}}));
  }
  {
    SCOPED_TRACE("noted by the launcher's handling, which ends by leaving the scope");
    WriteFile(target, "old");
    constexpr int kLeft = 3;
    const int status = StatusOf([&] {
      keldomar::SignalHandling handling;
      {
        dosfs::ReplacementFile file(target);
        file.Write("new");
        raise(SIGTERM);
        keldomar::WaitForEvent(-1, 0);  // where the launcher lets its signals in
        if (!keldomar::TerminateRequested()) file.Commit();
      }
      _exit(kLeft);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kLeft) << status;
    EXPECT_EQ(FolderContent(folder.path()), (Files{{"TARGET.DAT", "old"}}));
  }
  {
    SCOPED_TRACE("one the launcher ends by, from its handler");
    WriteFile(target, "old");
    const int status = StatusOf([&] {
      keldomar::SignalHandling handling;
      SignalledWhileReplacing(target, SIGUSR1);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << status;
    EXPECT_EQ(FolderContent(folder.path()), (Files{{"TARGET.DAT", "old"}}))
        << "a handler that ends the program removes the pending files first "
           "(host::RemovePendingFiles)";
  }
}

}  // namespace
}  // namespace doscmd::tests

/*
 * Starts a program with posix_spawn, waits for it and turns its wait status into an exit code.
 * RunProgram builds the argument list and calls Spawn, which sets the child's signal state,
 * ignores keyboard interrupts for as long as the child runs and reports the outcome as a
 * ProgramRun. A shell script that the system will not start directly gets a second attempt through
 * the shell.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>

#include "doscmd/run_program.h"

extern char** environ;

namespace doscmd {
namespace {

constexpr const char* kShell = "/bin/sh";

// Ignores Ctrl-C and Ctrl-\ in the interpreter while a program runs, and puts the old
// dispositions back afterwards.
class IgnoreInterrupts {
 public:
  // Keeps each old action and notes whether the change took hold, so that the destructor puts back
  // only what was really replaced.
  IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      installed_[i] = sigaction(kSignals[i], &ignore, &old_[i]) == 0;
    }
  }
  // A copy would put the old actions back a second time, perhaps while a program still runs.
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;
  ~IgnoreInterrupts() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      if (installed_[i]) sigaction(kSignals[i], &old_[i], nullptr);
    }
  }

 private:
  static constexpr std::array<int, 2> kSignals = {SIGINT, SIGQUIT};
  std::array<struct sigaction, 2> old_{};
  std::array<bool, 2> installed_{};
};

class SpawnAttributes {
 public:
  // Ignored signals stay ignored across exec, and Spawn ignores SIGINT and SIGQUIT before it
  // starts the child. Without the reset to default here, Ctrl-C would not reach the program
  // either. The empty mask likewise keeps blocked signals from being inherited.
  SpawnAttributes() {
    ok_ = posix_spawnattr_init(&attr_) == 0;
    if (!ok_) return;
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    // The actions of SIGKILL and SIGSTOP cannot be changed, so they are left out of the set to be
    // reset.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    sigemptyset(&none);
    ok_ = posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
          posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
          posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  bool ok() const { return ok_; }
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_{};
  bool ok_ = false;
};

ProgramRun Spawn(const std::string& file, const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  // The pointers refer into the strings of `argv`, which must stay unchanged until posix_spawn
  // returns. The cast only satisfies its signature; the strings are not written to.
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  SpawnAttributes attributes;
  if (!attributes.ok()) return {ProgramRun::Result::kCannotStart, 0, ENOMEM};
  // Set before the start, so that no Ctrl-C can end the interpreter between the child's start and
  // the wait. The destructor undoes it on every return below.
  IgnoreInterrupts interrupts;
  pid_t pid = 0;
  // posix_spawn returns the error number itself, so errno is not consulted here.
  const int error =
      posix_spawn(&pid, file.c_str(), nullptr, attributes.get(), pointers.data(), environ);
  if (error == ENOEXEC) return {ProgramRun::Result::kNotNative, 0, error};
  if (error != 0) return {ProgramRun::Result::kCannotStart, 0, error};
  int status = 0;
  // A signal handled during the wait interrupts it without the child having ended, so the wait is
  // taken up again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {ProgramRun::Result::kCannotStart, 0, errno};
  }
  return {ProgramRun::Result::kRan, ExitCodeFromWaitStatus(status), 0};
}

bool IsShellScriptName(const std::filesystem::path& program) {
  std::string extension = program.extension().string();
  // Folds ASCII letters only, whatever the locale: `.SH` becomes `.sh`, since 'S' is 83 and 83 +
  // 32 is 's'.
  for (char& ch : extension) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  return extension == ".sh";
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramRun run = Spawn(program.string(), argv);
  // A shell script without a #! line is still a shell script, as shells treat it.
  if (run.result == ProgramRun::Result::kNotNative && IsShellScriptName(program)) {
    // The script's path moves to second place, as the shell's first operand: {"run.sh", "a"}
    // becomes {"/bin/sh", "run.sh", "a"}.
    argv.insert(argv.begin(), kShell);
    run = Spawn(kShell, argv);
  }
  return run;
}

int ExitCodeFromWaitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A program ended by SIGTERM, signal 15 on Linux, gives 143, as shells report it.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace doscmd

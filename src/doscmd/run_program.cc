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
  IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      installed_[i] = sigaction(kSignals[i], &ignore, &old_[i]) == 0;
    }
  }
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

volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_termination = 0;

void PassOn(int sig) {
  g_termination = sig;
  if (g_child > 0) kill(static_cast<pid_t>(g_child), sig);
}

// While a program runs, a request to end (SIGTERM, or SIGHUP when the terminal goes) is
// passed on to it, so that stopping the interpreter never leaves the game running behind
// it. Once the program has ended, the interpreter ends by the same signal.
class ForwardTermination {
 public:
  ForwardTermination() {
    g_child = 0;
    g_termination = 0;
    struct sigaction pass_on {};
    pass_on.sa_handler = PassOn;
    sigemptyset(&pass_on.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      installed_[i] = sigaction(kSignals[i], &pass_on, &old_[i]) == 0;
    }
  }
  ForwardTermination(const ForwardTermination&) = delete;
  ForwardTermination& operator=(const ForwardTermination&) = delete;
  ~ForwardTermination() {
    g_child = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      if (installed_[i]) sigaction(kSignals[i], &old_[i], nullptr);
    }
  }
  // From now on a request goes to `child`; one that came while it was starting goes now.
  void Started(pid_t child) {
    g_child = child;
    if (g_termination != 0) kill(child, g_termination);
  }
  int requested() const { return g_termination; }

 private:
  static constexpr std::array<int, 2> kSignals = {SIGTERM, SIGHUP};
  std::array<struct sigaction, 2> old_{};
  std::array<bool, 2> installed_{};
};

class SpawnAttributes {
 public:
  SpawnAttributes() {
    ok_ = posix_spawnattr_init(&attr_) == 0;
    if (!ok_) return;
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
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

ProgramRun Spawn(const std::string& file, const std::vector<std::string>& argv, int& termination) {
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  SpawnAttributes attributes;
  if (!attributes.ok()) return {ProgramRun::Result::kCannotStart, 0, ENOMEM};
  IgnoreInterrupts interrupts;
  ForwardTermination forward;
  pid_t pid = 0;
  const int error =
      posix_spawn(&pid, file.c_str(), nullptr, attributes.get(), pointers.data(), environ);
  termination = forward.requested();
  if (error == ENOEXEC) return {ProgramRun::Result::kNotNative, 0, error};
  if (error != 0) return {ProgramRun::Result::kCannotStart, 0, error};
  forward.Started(pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      termination = forward.requested();
      return {ProgramRun::Result::kCannotStart, 0, errno};
    }
  }
  termination = forward.requested();
  return {ProgramRun::Result::kRan, ExitCodeFromWaitStatus(status), 0};
}

bool IsShellScriptName(const std::filesystem::path& program) {
  std::string extension = program.extension().string();
  for (char& ch : extension) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  return extension == ".sh";
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  int termination = 0;
  ProgramRun run = Spawn(program.string(), argv, termination);
  // A shell script without a #! line is still a shell script, as shells treat it.
  if (run.result == ProgramRun::Result::kNotNative && IsShellScriptName(program) &&
      termination == 0) {
    argv.insert(argv.begin(), kShell);
    run = Spawn(kShell, argv, termination);
  }
  // The interpreter was asked to end while the program ran: now that the program is gone,
  // it does, by the signal it was sent (its own dispositions are back in place).
  if (termination != 0) raise(termination);
  return run;
}

int ExitCodeFromWaitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace doscmd

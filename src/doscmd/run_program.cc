#include "doscmd/run_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <optional>

#include "dosfs/name_folding.h"
#include "host/signal_action_posix.h"
#include "host/spawn_posix.h"

namespace doscmd {
namespace {

constexpr const char* kShell = "/bin/sh";
constexpr std::string_view kShellScriptExtension = ".sh";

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
    action_.emplace(std::initializer_list<int>{SIGTERM, SIGHUP}, PassOn);
  }
  ForwardTermination(const ForwardTermination&) = delete;
  ForwardTermination& operator=(const ForwardTermination&) = delete;
  ~ForwardTermination() {
    g_child = 0;
    action_.reset();
  }
  // From now on a request goes to `child`; one that came while it was starting goes now.
  void Started(pid_t child) {
    g_child = child;
    if (g_termination != 0) kill(child, g_termination);
  }
  int requested() const { return g_termination; }

 private:
  std::optional<host::ScopedSignalAction> action_;
};

ProgramRun Spawn(const std::string& file, const std::vector<std::string>& argv, int output_fd,
                 int& termination) {
  const host::SpawnAttributes attributes(host::CatchableSignals());
  host::SpawnFileActions actions;
  if (output_fd >= 0) {
    actions.Dup(output_fd, STDOUT_FILENO);
    actions.Dup(output_fd, STDERR_FILENO);
  }
  // Ctrl-C and Ctrl-\ are the program's while it runs.
  const host::ScopedSignalAction interrupts({SIGINT, SIGQUIT}, SIG_IGN);
  ForwardTermination forward;
  pid_t pid = 0;
  const int error = host::Spawn(file, argv, attributes, output_fd >= 0 ? &actions : nullptr, pid);
  termination = forward.requested();
  if (error == ENOEXEC) return {ProgramRun::Result::kNotNative, 0, error};
  if (error != 0) return {ProgramRun::Result::kCannotStart, 0, error};
  host::Child child(pid);
  forward.Started(pid);
  int status = 0;
  const int wait_error = child.Wait(status);
  termination = forward.requested();
  if (wait_error != 0) return {ProgramRun::Result::kCannotStart, 0, wait_error};
  return {ProgramRun::Result::kRan, ExitCodeFromWaitStatus(status), 0};
}

bool IsShellScriptName(const std::filesystem::path& program) {
  return dosfs::SameName(program.extension().string(), kShellScriptExtension);
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      int output_fd) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  int termination = 0;
  ProgramRun run = Spawn(program.string(), argv, output_fd, termination);
  // A shell script without a #! line is still a shell script, as shells treat it.
  if (run.result == ProgramRun::Result::kNotNative && IsShellScriptName(program) &&
      termination == 0) {
    argv.insert(argv.begin(), kShell);
    run = Spawn(kShell, argv, output_fd, termination);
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

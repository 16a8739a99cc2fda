#include "console/command_runner_posix.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "console/signals_posix.h"
#include "dosfs/text_codec.h"

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

extern char** environ;

namespace keldomar {
namespace {

constexpr std::string_view kInterpreterBesideUs = "doscmd";
constexpr std::string_view kDefaultInterpreter = "\\COMMAND.COM";
constexpr std::string_view kRunOnceSwitch = "/C";
// How long a command asked to end may take before it is killed.
constexpr std::chrono::milliseconds kStopGrace{2000};

// posix_spawn attributes, destroyed on every path.
class SpawnAttributes {
 public:
  SpawnAttributes() { error_ = posix_spawnattr_init(&attr_); }
  ~SpawnAttributes() {
    if (error_ == 0) posix_spawnattr_destroy(&attr_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  // The child starts with every signal we handle at its default and nothing blocked, as if
  // started from the shell. Returns 0 or an errno value.
  int SetDefaultSignals() {
    if (error_ != 0) return error_;
    const sigset_t defaults = SignalHandling::Changed();
    sigset_t none;
    sigemptyset(&none);
    if (int error = posix_spawnattr_setsigdefault(&attr_, &defaults)) return error;
    if (int error = posix_spawnattr_setsigmask(&attr_, &none)) return error;
    return posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
  int error_ = 0;
};

// A started child. It is never left behind: whatever path leaves the scope, the child is
// stopped and waited for.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (!reaped_) Kill();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits for the child to end; on a request to terminate, stops it first.
  RunOutcome Wait() {
    for (;;) {
      if (Reap()) return RunOutcome::kFinished;
      if (TerminateRequested()) {
        Stop();
        return RunOutcome::kTerminate;
      }
      WaitForEvent(-1, -1);  // SIGCHLD, or SIGTERM/SIGHUP, ends the sleep
    }
  }

 private:
  // True once the child has ended and been waited for.
  bool Reap() {
    if (reaped_) return true;
    int status = 0;
    pid_t done;
    do {
      done = waitpid(pid_, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // ECHILD: someone else waited for it; either way it is gone.
    if (done == pid_ || (done < 0 && errno == ECHILD)) reaped_ = true;
    return reaped_;
  }

  void Stop() {
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (!Reap()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        Kill();
        return;
      }
      WaitForEvent(-1, static_cast<int>(left.count()));
    }
  }

  void Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }

  pid_t pid_;
  bool reaped_ = false;
};

std::optional<std::string> Comspec() {
  const char* value = std::getenv("COMSPEC");
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::string ResolveInterpreter(std::optional<std::string> comspec, const std::string& own_path) {
  if (comspec && !comspec->empty()) return *comspec;
  const std::size_t slash = own_path.rfind('/');
  if (slash != std::string::npos) {
    return own_path.substr(0, slash + 1) + std::string(kInterpreterBesideUs);
  }
  return std::string(kDefaultInterpreter);
}

std::string OwnExecutablePath() {
#if defined(__APPLE__)
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) return "";
  path.resize(path.find('\0') == std::string::npos ? path.size() : path.find('\0'));
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
#else
  std::string path(256, '\0');
  for (;;) {
    const ssize_t got = readlink("/proc/self/exe", path.data(), path.size());
    if (got < 0) return "";
    if (static_cast<std::size_t>(got) < path.size()) {
      path.resize(static_cast<std::size_t>(got));
      return path;
    }
    path.resize(path.size() * 2);  // it may have been cut short
  }
#endif
}

PosixCommandRunner::PosixCommandRunner()
    : interpreter_(ResolveInterpreter(Comspec(), OwnExecutablePath())) {}

RunOutcome PosixCommandRunner::Run(const std::string& line) {
  // Without the terminal's handling in force (a runner on its own), the wait still needs
  // SIGCHLD and SIGTERM to wake it.
  std::optional<SignalHandling> own_signals;
  if (!SignalHandling::Active()) own_signals.emplace();

  std::string program = interpreter_;
  std::string run_once(kRunOnceSwitch);
  std::string command = dosfs::Cp437ToUtf8(line);
  char* argv[] = {program.data(), run_once.data(), command.data(), nullptr};

  SpawnAttributes attributes;
  pid_t pid = 0;
  int error = attributes.SetDefaultSignals();
  if (error == 0)
    error = posix_spawn(&pid, program.c_str(), nullptr, attributes.get(), argv, environ);
  if (error == ENOMEM || error == EAGAIN) return RunOutcome::kNoMemory;
  if (error != 0) return RunOutcome::kCannotStart;
  Child child(pid);
  return child.Wait();
}

}  // namespace keldomar

#include "console/command_runner_posix.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/screen.h"
#include "console/signals_posix.h"
#include "dosfs/text_codec.h"
#include "host/deadline.h"
#include "host/search_path_posix.h"
#include "host/spawn_posix.h"

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace keldomar {
namespace {

constexpr std::string_view kInterpreterBesideUs = "doscmd";
constexpr std::string_view kDefaultInterpreter = "\\COMMAND.COM";
constexpr std::string_view kRunOnceSwitch = "/C";
constexpr std::string_view kNoInterpreterNote =
    "no command interpreter: doscmd is neither beside keldomar nor on PATH, and COMSPEC is "
    "not set; install doscmd next to keldomar or set COMSPEC";
// How long a command asked to end may take before it is killed.
constexpr std::chrono::milliseconds kStopGrace{2000};

// Waits for the child to end; on a request to terminate, stops it first.
RunOutcome WaitFor(host::Child& child) {
  for (;;) {
    if (child.Ended()) return RunOutcome::kFinished;
    if (TerminateRequested()) {
      kill(child.pid(), SIGTERM);
      const host::Deadline grace(kStopGrace);
      while (!child.Ended()) {
        if (grace.Passed()) {
          child.Kill();
          break;
        }
        WaitForEvent(-1, grace.MillisecondsLeft());
      }
      return RunOutcome::kTerminate;
    }
    WaitForEvent(-1, -1);  // SIGCHLD, or SIGTERM/SIGHUP, ends the sleep
  }
}

std::string SearchPath() {
  const char* value = std::getenv("PATH");
  return value == nullptr ? std::string() : std::string(value);
}

std::optional<std::string> Comspec() {
  const char* value = std::getenv("COMSPEC");
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::string ResolveInterpreter(std::optional<std::string> comspec, const std::string& own_path,
                               std::string_view search_path, const ProgramCheck& is_program) {
  if (comspec && !comspec->empty()) return *comspec;
  const std::string name(kInterpreterBesideUs);
  const std::size_t slash = own_path.rfind('/');
  if (slash != std::string::npos) {
    std::string beside = own_path.substr(0, slash + 1) + name;
    if (is_program(beside)) return beside;
  }
  for (const std::filesystem::path& folder : host::SplitSearchPath(search_path)) {
    if (!folder.is_absolute()) continue;
    const std::string candidate = (folder / name).string();
    if (is_program(candidate)) return candidate;
  }
  return std::string(kDefaultInterpreter);
}

std::string MissingInterpreterNote(const std::string& interpreter) {
  if (interpreter != kDefaultInterpreter) return "";
  return std::string(kNoInterpreterNote);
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

const std::string& PosixCommandRunner::Interpreter() const {
  // Looked up when first needed: the menu's first frame waits for none of it.
  if (!interpreter_) {
    interpreter_ =
        ResolveInterpreter(Comspec(), OwnExecutablePath(), SearchPath(),
                           [](const std::string& path) { return host::IsProgram(path); });
  }
  return *interpreter_;
}

std::string PosixCommandRunner::MissingInterpreter() const {
  return MissingInterpreterNote(Interpreter());
}

RunOutcome PosixCommandRunner::Run(const std::string& line) {
  // Without the terminal's handling in force (a runner on its own), the wait still needs
  // SIGCHLD and SIGTERM to wake it.
  std::optional<SignalHandling> own_signals;
  if (!SignalHandling::Active()) own_signals.emplace();
  SignalHandling::WatchChildren();

  const std::string& interpreter = Interpreter();
  const std::vector<std::string> argv = {interpreter, std::string(kRunOnceSwitch),
                                         dosfs::Cp437TextToUtf8(line)};
  const host::SpawnAttributes attributes(SignalHandling::Changed());
  // The DOS screen's size, so that a command pages and wraps within it on a larger terminal.
  const std::vector<std::string> environment = host::EnvironmentWith(
      {"LINES=" + std::to_string(kScreenRows), "COLUMNS=" + std::to_string(kScreenCols)});
  pid_t pid = 0;
  const int error = host::Spawn(interpreter, argv, attributes, nullptr, pid, &environment);
  if (error == ENOMEM || error == EAGAIN) return RunOutcome::kNoMemory;
  if (error != 0) return RunOutcome::kCannotStart;
  host::Child child(pid);
  return WaitFor(child);
}

}  // namespace keldomar

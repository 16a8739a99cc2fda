/*
 * Starts the real doscmd as a child process and gathers what it prints and how it ends. RunDoscmd
 * prepares arguments and environment, forks, and in the child sets up group, user, folder and
 * standard streams before execve. The parent feeds the input, then reads the shared output pipe
 * until it closes or the deadline passes, and last collects the exit status. The small option
 * builders each fill in one field, and the rest keep their defaults.
 */
#include "doscmd/doscmd_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "gtest/gtest.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace doscmd::tests {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The limit for the whole run, not for each wait for output.
constexpr std::chrono::seconds kDeadline{10};

// The map holds one value per name and later writes win: first the inherited environment, then the
// locale, then the test's own settings. A variable set to "" stays in the environment as empty and
// is not removed.
std::vector<std::string> Environment(const DoscmdOptions& options) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::size_t eq = text.find('=');
    if (eq != std::string::npos) env[text.substr(0, eq)] = text.substr(eq + 1);
  }
  // doscmd writes in the locale's encoding; the tests read UTF-8 unless they choose another.
  env["LC_ALL"] = "C.UTF-8";
  for (const auto& [name, value] : options.set_env) env[name] = value;
  std::vector<std::string> flat;
  for (const auto& [name, value] : env) flat.push_back(name + "=" + value);
  return flat;
}

// The pointers lead into the strings' own buffers, so the vector passed in must stay alive and
// unchanged until execve. The null at the end is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

DoscmdOptions WithInput(std::string input) {
  DoscmdOptions options;
  options.input = std::move(input);
  return options;
}

DoscmdOptions WithEnv(std::string name, std::string value) {
  DoscmdOptions options;
  options.set_env.emplace_back(std::move(name), std::move(value));
  return options;
}

DoscmdOptions AsUser(unsigned user) {
  DoscmdOptions options;
  options.user = user;
  return options;
}

DoscmdRun RunDoscmd(const fs::path& folder, const std::vector<std::string>& args,
                    const DoscmdOptions& options) {
  std::vector<std::string> argv{DOSCMD_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = Environment(options);
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> env_pointers = Pointers(env);
  int out[2];
  int in[2];
  // Close-on-exec keeps the pipe ends themselves out of doscmd. Otherwise it would hold the
  // writing end of its own input and never see that input end. The copies made by dup2 do not
  // carry the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const std::string dir = folder.string();
  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return {};
  }
  if (pid == 0) {
    // With a group of its own, killing -pid also reaches the programs doscmd started, and a signal
    // sent to the whole group does not hit the test runner.
    setpgid(0, 0);
    int input = in[0];
    if (!options.input) input = open("/dev/null", O_RDONLY);
    // The group goes first, because after setuid has given up root the group could no longer be
    // changed. The codes 125, 126 and 127 tell a failed setup apart by its step.
    if (options.user && (setgid(*options.user) != 0 || setuid(*options.user) != 0)) _exit(125);
    if (chdir(dir.c_str()) != 0 || dup2(input, 0) < 0 || dup2(out[1], 1) < 0 ||
        dup2(out[1], 2) < 0) {
      _exit(126);
    }
    execve(argv_pointers[0], argv_pointers.data(), env_pointers.data());
    _exit(127);
  }
  // While the parent held this end open, the read loop would never see the end of the output.
  close(out[1]);
  close(in[0]);
  if (options.input && !options.input->empty()) {
    // Small inputs fit the pipe; doscmd reads them as it pleases.
    if (write(in[1], options.input->data(), options.input->size()) !=
        static_cast<ssize_t>(options.input->size())) {
      ADD_FAILURE() << "write to doscmd: " << std::strerror(errno);
    }
  }
  // Closing the writing end is what tells doscmd that its input is over.
  close(in[1]);
  DoscmdRun run;
  const auto end = Clock::now() + kDeadline;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd fd{out[0], POLLIN, 0};
    // A negative timeout would make poll wait forever, so time already used up counts as 0. After
    // an interrupted poll the loop works out the remaining time again.
    const int ready = poll(&fd, 1, static_cast<int>(std::max<long long>(0, left)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      ADD_FAILURE() << "doscmd did not end in time; output so far:\n" << run.output;
      kill(-pid, SIGKILL);
      break;
    }
    char buffer[4096];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    // The end comes when the last process holding the pipe has closed it, which may be a program
    // doscmd started and not doscmd itself.
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  // The child is waited for after a kill too, so that no zombie is left behind.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.exit_code = 128 + WTERMSIG(status);
  return run;
}

void InstallGameRecorder(const fs::path& folder, const std::string& name) {
  const fs::path source = fs::path(FIXTURES_DIR) / "bin" / "duke3d_recorder";
  fs::copy_file(source, folder / name, fs::copy_options::overwrite_existing);
  fs::permissions(folder / name, static_cast<fs::perms>(0755));
}

}  // namespace doscmd::tests

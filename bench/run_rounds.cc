// Times commands against each other in rounds. Each round runs every command RUNS times,
// taking turns run by run (each run begun by the next command) so that a machine that gets
// busier, or the work of the command before, weighs on all of them alike, and keeps each
// command's median; the rounds' medians show the spread. Commands are started
// directly (no shell), output to /dev/null, one process each, as a launcher starts them.
//
// usage: run_rounds FIGURE ROUNDS RUNS WARMUP [--remove PATH] -- NAME CMD [ARGS...]
//                   [-- NAME CMD [ARGS...]]...
// Prints one line per round and command: FIGURE, NAME, round, median in milliseconds,
// tab-separated. --remove deletes PATH before every run (untimed): each run writes anew.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string name;
  std::vector<char*> argv;  // ends with a null pointer
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Milliseconds from the spawn to the end of the wait; negative when the command failed.
double TimeOnce(const Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int failed =
      posix_spawnp(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    std::fprintf(stderr, "%s: %s\n", command.argv[0], std::strerror(failed));
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s (%s) failed: status %d\n", command.name.c_str(), command.argv[0],
                 status);
    return -1;
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr,
                 "usage: %s FIGURE ROUNDS RUNS WARMUP [--remove PATH] -- NAME CMD [ARGS...]...\n",
                 argv[0]);
    return 2;
  }
  const std::string figure = argv[1];
  const int rounds = std::max(1, std::atoi(argv[2]));
  const int runs = std::max(1, std::atoi(argv[3]));
  const int warmup = std::max(0, std::atoi(argv[4]));
  int at = 5;
  std::string remove;
  if (std::strcmp(argv[at], "--remove") == 0 && at + 1 < argc) {
    remove = argv[at + 1];
    at += 2;
  }
  std::vector<Command> commands;
  for (; at < argc; ++at) {
    if (std::strcmp(argv[at], "--") == 0) {
      commands.emplace_back();
      continue;
    }
    if (commands.empty()) {
      std::fprintf(stderr, "expected -- before %s\n", argv[at]);
      return 2;
    }
    if (commands.back().name.empty()) {
      commands.back().name = argv[at];
    } else {
      commands.back().argv.push_back(argv[at]);
    }
  }
  for (Command& command : commands) {
    if (command.argv.empty()) {
      std::fprintf(stderr, "no command for %s\n", command.name.c_str());
      return 2;
    }
    command.argv.push_back(nullptr);
  }
  const auto run = [&](const Command& command) {
    if (!remove.empty()) unlink(remove.c_str());
    return TimeOnce(command);
  };
  for (int i = 0; i < warmup; ++i) {
    for (const Command& command : commands) {
      if (run(command) < 0) return 1;
    }
  }
  for (int round = 1; round <= rounds; ++round) {
    std::vector<std::vector<double>> times(commands.size());
    for (int i = 0; i < runs; ++i) {
      // Each run starts with the next command, so that none always follows the same one.
      for (std::size_t k = 0; k < commands.size(); ++k) {
        const std::size_t c =
            (k + static_cast<std::size_t>((round - 1) * runs + i)) % commands.size();
        const double ms = run(commands[c]);
        if (ms < 0) return 1;
        times[c].push_back(ms);
      }
    }
    for (std::size_t c = 0; c < commands.size(); ++c) {
      std::printf("%s\t%s\t%d\t%.4f\n", figure.c_str(), commands[c].name.c_str(), round,
                  Median(times[c]));
    }
    std::fflush(stdout);
  }
  if (!remove.empty()) unlink(remove.c_str());
  return 0;
}

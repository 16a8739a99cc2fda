#pragma once
// Starting a program and waiting for it, the same way in both programs.

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace host {

// Where a child's input comes from and its output goes when nobody wants them.
inline constexpr const char* kNullDevice = "/dev/null";

// Every signal whose action a program can set.
sigset_t CatchableSignals();

// The set-up every child starts with: the signals in `to_default` at their default action
// and nothing blocked, whatever its parent had changed, as a program started from a shell
// expects.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(const sigset_t& to_default);
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes();

  // 0, or the errno value of the step that failed.
  int error() const { return error_; }
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_{};
  bool initialised_ = false;
  int error_ = 0;
};

// What the child's descriptors become before it starts.
class SpawnFileActions {
 public:
  SpawnFileActions();
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  ~SpawnFileActions();

  // Each step keeps the first failure; error() reports it.
  void Dup(int fd, int child_fd);
  void Open(int child_fd, const char* path, int flags);
  int error() const { return error_; }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool initialised_ = false;
  int error_ = 0;
};

// The caller's environment with each of `settings` ("NAME=value") in place of any entry of
// the same name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings);

// Starts `program` with `argv` (argv[0] included) and `environment` ("NAME=value" entries;
// the caller's own when null). Returns 0 and sets `pid`, or returns the errno value
// (ENOEXEC for a file the system cannot run).
int Spawn(const std::string& program, const std::vector<std::string>& argv,
          const SpawnAttributes& attributes, const SpawnFileActions* actions, pid_t& pid,
          const std::vector<std::string>* environment = nullptr);

// A started child. It is never left behind: whatever path leaves the scope before it has
// been waited for, it is killed and waited for.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (!reaped_) Kill();
  }

  pid_t pid() const { return pid_; }
  // True once the child has ended and been waited for; never blocks.
  bool Ended();
  // Blocks until the child ends, through interruptions by signals. Returns 0 and sets its
  // wait status, or returns the errno value of a wait that failed (the child is then
  // beyond reach and is not killed later).
  int Wait(int& status);
  // Ends it by SIGKILL and waits for it.
  void Kill();

 private:
  pid_t pid_;
  bool reaped_ = false;
};

}  // namespace host

#include "host/spawn_posix.h"

#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace host {

sigset_t CatchableSignals() {
  sigset_t all;
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  return all;
}

SpawnAttributes::SpawnAttributes(const sigset_t& to_default) {
  error_ = posix_spawnattr_init(&attr_);
  if (error_ != 0) return;
  initialised_ = true;
  sigset_t none;
  sigemptyset(&none);
  if ((error_ = posix_spawnattr_setsigdefault(&attr_, &to_default)) != 0) return;
  if ((error_ = posix_spawnattr_setsigmask(&attr_, &none)) != 0) return;
  error_ = posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

SpawnAttributes::~SpawnAttributes() {
  if (initialised_) posix_spawnattr_destroy(&attr_);
}

SpawnFileActions::SpawnFileActions() {
  error_ = posix_spawn_file_actions_init(&actions_);
  initialised_ = error_ == 0;
}

SpawnFileActions::~SpawnFileActions() {
  if (initialised_) posix_spawn_file_actions_destroy(&actions_);
}

void SpawnFileActions::Dup(int fd, int child_fd) {
  if (error_ == 0) error_ = posix_spawn_file_actions_adddup2(&actions_, fd, child_fd);
}

void SpawnFileActions::Open(int child_fd, const char* path, int flags) {
  if (error_ == 0) error_ = posix_spawn_file_actions_addopen(&actions_, child_fd, path, flags, 0);
}

int Spawn(const std::string& program, const std::vector<std::string>& argv,
          const SpawnAttributes& attributes, const SpawnFileActions* actions, pid_t& pid) {
  if (attributes.error() != 0) return attributes.error();
  if (actions != nullptr && actions->error() != 0) return actions->error();
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  return posix_spawn(&pid, program.c_str(), actions != nullptr ? actions->get() : nullptr,
                     attributes.get(), pointers.data(), environ);
}

bool Child::Ended() {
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

int Child::Wait(int& status) {
  while (waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) {
      const int error = errno;
      reaped_ = true;
      return error;
    }
  }
  reaped_ = true;
  return 0;
}

void Child::Kill() {
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
}

}  // namespace host

/*
 * Wraps posix_spawn() and waitpid(). SpawnAttributes and SpawnFileActions store the first failure
 * of their set-up, and Spawn() returns it before it starts anything. EnvironmentWith() builds a
 * list that can be passed to Spawn() as the child's environment. A Child made from the resulting
 * pid notes in `reaped_` that the process is gone, which keeps its destructor from signalling that
 * pid.
 */
#include "host/spawn_posix.h"

#include <sys/wait.h>

#include <cerrno>
#include <string_view>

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
  // Kept apart from `error_`, as a later step can fail on attributes that still have to be
  // destroyed.
  initialised_ = true;
  sigset_t none;
  sigemptyset(&none);
  if ((error_ = posix_spawnattr_setsigdefault(&attr_, &to_default)) != 0) return;
  if ((error_ = posix_spawnattr_setsigmask(&attr_, &none)) != 0) return;
  // Without these flags the two signal sets stored above would have no effect on the child.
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
  // The last 0 is the mode for a file that O_CREAT would make, so this suits files that exist
  // already.
  if (error_ == 0) error_ = posix_spawn_file_actions_addopen(&actions_, child_fd, path, flags, 0);
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> environment;
  auto replaced = [&settings](std::string_view entry) {
    // `PATH=/bin` gives `PATH=`. An entry without `=` gives an empty name, since npos + 1 is 0,
    // and so matches no "NAME=value" setting.
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& setting : settings) {
      if (std::string_view(setting).substr(0, setting.find('=') + 1) == name) return true;
    }
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!replaced(*entry)) environment.emplace_back(*entry);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

int Spawn(const std::string& program, const std::vector<std::string>& argv,
          const SpawnAttributes& attributes, const SpawnFileActions* actions, pid_t& pid,
          const std::vector<std::string>* environment) {
  if (attributes.error() != 0) return attributes.error();
  if (actions != nullptr && actions->error() != 0) return actions->error();
  auto pointers_to = [](const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    // The pointers borrow the strings' own storage, so both lists must stay unchanged until
    // posix_spawn() returns.
    for (const std::string& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
  };
  std::vector<char*> arguments = pointers_to(argv);
  std::vector<char*> entries;
  if (environment != nullptr) entries = pointers_to(*environment);
  return posix_spawn(&pid, program.c_str(), actions != nullptr ? actions->get() : nullptr,
                     attributes.get(), arguments.data(),
                     environment != nullptr ? entries.data() : environ);
}

bool Child::Ended() {
  if (reaped_) return true;
  int status = 0;
  pid_t done;
  do {
    // WNOHANG makes this 0 while the child still runs, which leaves `reaped_` false.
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
  // The wait collects the killed child, which would otherwise stay a zombie; only an interruption
  // by a signal repeats it.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
}

}  // namespace host

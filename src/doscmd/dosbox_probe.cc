#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "doscmd/dosbox.h"
#include "doscmd/program_lookup.h"

extern char** environ;

namespace doscmd {
namespace {

constexpr std::string_view kDosBoxName = "dosbox";
constexpr const char* kNullDevice = "/dev/null";
// More than any version banner; the rest is not read.
constexpr std::size_t kVersionTextLimit = 4096;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class FileActions {
 public:
  FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 512> buffer{};
  while (text.size() < kVersionTextLimit) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

std::optional<std::filesystem::path> FindDosBox(std::string_view search_path) {
  for (const std::filesystem::path& folder : SplitSearchPath(search_path)) {
    const std::filesystem::path candidate = folder / kDosBoxName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::string DosBoxVersionText(const std::filesystem::path& dosbox) {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) return {};
  Fd read_end(ends[0]);
  Fd write_end(ends[1]);
  FileActions actions;
  if (!actions.ok() ||
      posix_spawn_file_actions_adddup2(actions.get(), write_end.get(), STDOUT_FILENO) != 0 ||
      posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, kNullDevice, O_WRONLY, 0) !=
          0 ||
      posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, kNullDevice, O_RDONLY, 0) !=
          0) {
    return {};
  }
  const std::string program = dosbox.string();
  std::array<char*, 3> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("-version"),
                               nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ) != 0) {
    return {};
  }
  write_end.Close();
  std::string text = ReadAll(read_end.get());
  read_end.Close();
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {};
  }
  return text;
}

std::string EmptyConfigFile() {
  return kNullDevice;
}

}  // namespace doscmd

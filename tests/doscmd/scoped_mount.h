#pragma once
// A mount made for one test, for the cases that need a file system of their own kind.

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace doscmd::tests {

// A mount made for one test, unmounted at its end. Tests run as root in a container that
// may or may not allow mounts; when it does not, the test is skipped with the reason.
class ScopedMount {
 public:
  ScopedMount(const std::filesystem::path& where, const char* source, const char* type,
              unsigned long flags, const char* data)
      : where_(where) {
    if (mount(source, where.c_str(), type, flags, data) != 0) {
      error_ = std::string("mount: ") + std::strerror(errno);
    }
  }
  ~ScopedMount() {
    if (error_.empty()) umount2(where_.c_str(), MNT_DETACH);
  }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  // Makes a bind mount read-only; returns false (with error()) when that is not allowed.
  bool RemountReadOnly() {
    if (mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      error_remount_ = std::string("remount read-only: ") + std::strerror(errno);
      return false;
    }
    return true;
  }
  bool ok() const { return error_.empty(); }
  std::string error() const { return error_ + error_remount_; }

 private:
  std::filesystem::path where_;
  std::string error_;
  std::string error_remount_;
};

}  // namespace doscmd::tests

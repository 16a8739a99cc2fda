#pragma once
// A POSIX file descriptor closed on every path.

#include <unistd.h>

#include <utility>

namespace host {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Close(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; the result of close(), or 0 when there was nothing to close. A close that
  // fails may have lost written data, so callers that wrote look at it.
  int Close() {
    if (fd_ < 0) return 0;
    return close(std::exchange(fd_, -1));
  }

 private:
  int fd_;
};

}  // namespace host

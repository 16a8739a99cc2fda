#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dosfs/find_name.h"
#include "dosfs/replace_file.h"
#include "host/pending_files_posix.h"
#include "host/temporary_name.h"

namespace dosfs {

ReplacementFile::ReplacementFile(const std::filesystem::path& target, unsigned new_mode)
    : target_(ResolveName(target)) {
  struct stat st {};
  if (stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw FileError(EISDIR, "open");
    // A file without a single write permission is what DOS calls read-only, and DOS lets no
    // program open it for output, whoever runs it: root's access() would say yes, so the
    // bits are looked at themselves. A file this user may not write is refused too, as any
    // program opening it for output would be. The rename alone would pass both.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throw FileError(EACCES, "open");
    if (access(target_.c_str(), W_OK) != 0) throw FileError(errno, "open");
  }
  // No signal may end the program between making the temporary and noting it, or the
  // temporary would outlive it.
  const host::EndingSignalsHeld held;
  for (unsigned attempt = 0; attempt < host::kTemporaryNameAttempts; ++attempt) {
    temporary_ = host::TemporaryName(target_, attempt);
    // Made with the new file's bits, so that the umask takes its share as it does for
    // every file a program makes; an existing target's own bits replace them at Commit.
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
               static_cast<mode_t>(new_mode & 0777));
    if (fd_ >= 0) {
      host::AddPendingFile(temporary_.c_str());
      return;
    }
    if (errno != EEXIST) {
      temporary_.clear();
      throw FileError(errno, "open");
    }
  }
  temporary_.clear();
  throw FileError(EEXIST, "open");
}

void ReplacementFile::FlushBuffer() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno, "write");
    }
    if (n == 0) throw FileError(ENOSPC, "write");
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void ReplacementFile::Commit() {
  try {
    FlushBuffer();
    struct stat st {};
    if (stat(target_.c_str(), &st) == 0 && fchmod(fd_, st.st_mode & 07777) != 0) {
      throw FileError(errno, "close");
    }
    if (fsync(fd_) != 0 && errno != EINVAL) throw FileError(errno, "close");
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) throw FileError(errno, "close");
    if (rename(temporary_.c_str(), target_.c_str()) != 0) throw FileError(errno, "close");
    host::ForgetPendingFile(temporary_.c_str());
    temporary_.clear();
  } catch (...) {
    Abandon();
    throw;
  }
}

void ReplacementFile::Abandon() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    host::ForgetPendingFile(temporary_.c_str());
    temporary_.clear();
  }
  buffer_.clear();
}

}  // namespace dosfs

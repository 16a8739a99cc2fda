/*
 * Puts new content in a freshly created temporary and moves it over the target at Commit. The
 * constructor leaves fd_ and temporary_ set, and the later steps go by them: an fd_ of -1 means
 * nothing to close, an empty temporary_ nothing to delete. Failures become errno codes and are
 * thrown as FileError.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "dosfs/find_name.h"
#include "dosfs/replace_file.h"
#include "dosfs/windows_error.h"
#include "host/temporary_name.h"

namespace dosfs {
namespace {

// Must run straight after the failed call, before another Windows call can change the last error.
FileError LastError(const std::string& step) {
  return FileError(ErrnoForWindowsError(GetLastError()), step);
}

// The descriptor still owns the handle, so callers must not close it.
HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

ReplacementFile::ReplacementFile(const std::filesystem::path& target, unsigned /*new_mode*/)
    : target_(ResolveName(target)) {
  const DWORD attributes = GetFileAttributesW(target_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    throw FileError(EISDIR, "open");
  }
  // A read-only file is refused before anything is written, as DOS refuses to open one for
  // output (and not every file system refuses the rename over it).
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    throw FileError(EACCES, "open");
  }
  for (unsigned attempt = 0; attempt < host::kTemporaryNameAttempts; ++attempt) {
    temporary_ = host::TemporaryName(target_, attempt);
    // CREATE_NEW fails on a name already taken, so no existing file is overwritten; the loop then
    // goes on to the next attempt.
    HANDLE file = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      temporary_.clear();
      throw FileError(ErrnoForWindowsError(error), "open");
    }
    // The handle lives in a C runtime descriptor, the form the shared header keeps.
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    // Until a descriptor takes the handle over, it has to be closed by hand; afterwards _close
    // does it.
    if (fd_ < 0) {
      CloseHandle(file);
      DeleteFileW(temporary_.c_str());
      temporary_.clear();
      throw FileError(EMFILE, "open");
    }
    return;
  }
  temporary_.clear();
  throw FileError(EEXIST, "open");
}

void ReplacementFile::FlushBuffer() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    DWORD written = 0;
    if (!WriteFile(HandleOf(fd_), buffer_.data() + done, static_cast<DWORD>(buffer_.size() - done),
                   &written, nullptr)) {
      throw LastError("write");
    }
    if (written == 0) throw FileError(ENOSPC, "write");
    done += written;
  }
  buffer_.clear();
}

void ReplacementFile::Commit() {
  try {
    FlushBuffer();
    if (!FlushFileBuffers(HandleOf(fd_))) throw LastError("close");
    const int fd = fd_;
    // Reset before the close, so that Abandon does not close the descriptor a second time when
    // _close fails.
    fd_ = -1;
    if (_close(fd) != 0) throw FileError(EIO, "close");
    // The file was opened without sharing, so it can be moved only once its handle is closed.
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      throw LastError("close");
    }
    temporary_.clear();
  } catch (...) {
    Abandon();
    throw;
  }
}

void ReplacementFile::Abandon() {
  if (fd_ >= 0) {
    _close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    DeleteFileW(temporary_.c_str());
    temporary_.clear();
  }
  buffer_.clear();
}

}  // namespace dosfs

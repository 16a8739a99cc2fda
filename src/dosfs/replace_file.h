#pragma once
// Replacing a file without ever leaving it half-written: the new content goes to a
// temporary file in the target's folder, which is renamed over the target only when it is
// complete. Until then the old file stays whole; an abandoned replacement leaves no
// temporary behind.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace dosfs {

// A failed file operation: the errno-style code and the step that failed.
class FileError : public std::system_error {
 public:
  FileError(int code, const std::string& step)
      : std::system_error(code, std::generic_category(), step), step_(step) {}
  const std::string& step() const { return step_; }

 private:
  std::string step_;
};

class ReplacementFile {
 public:
  // Starts replacing `target`, resolved without regard to case in its folder (a file of the
  // same name in another case is the same file). Throws FileError when the folder cannot
  // take a new file, and FileError(EACCES) when the target is read-only.
  // A target that does not exist yet is made with the permission bits `new_mode`, less
  // those the umask takes away (on systems whose files have such bits).
  explicit ReplacementFile(const std::filesystem::path& target, unsigned new_mode = 0666);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // Abandons the replacement unless Commit succeeded.
  ~ReplacementFile();

  // Appends bytes; a write that stores fewer bytes than asked throws FileError(ENOSPC).
  void Write(std::string_view bytes);
  // Writes everything out, syncs it and renames it over the target. On failure the
  // temporary is removed and the target is as it was.
  void Commit();
  // Removes the temporary; the target is as it was.
  void Abandon();

  // The temporary's descriptor, for a copy that the system makes itself; what Write holds
  // is written out first.
  int descriptor();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  // Writes are held until this much has gathered, or until Commit.
  static constexpr std::size_t kBufferLimit = 64 * 1024;
  void FlushBuffer();
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::string buffer_;
  int fd_ = -1;
};

// Copies the file `source` over `target` through a ReplacementFile. A new target gets the
// source's read, write and run bits less the umask, never its set-ID or sticky bits, as
// cp does; an existing one keeps its own.
void ReplaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace dosfs

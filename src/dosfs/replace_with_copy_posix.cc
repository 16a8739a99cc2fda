#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <string>

#include "dosfs/find_name.h"
#include "dosfs/replace_file.h"
#include "host/unique_fd.h"

namespace dosfs {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

#if defined(__linux__)
// As much as one call may move; the kernel moves less at a time on its own.
constexpr std::size_t kKernelChunk = std::size_t{1} << 30;

// The file system makes the copy share the source's blocks (btrfs, XFS): nothing is read
// or written. Any refusal (another file system, one that cannot, a source that is not a
// plain file) leaves the copy empty, for the next way.
bool Cloned(int in, int out) {
  return ioctl(out, FICLONE, in) == 0;
}

// Refusals of copy_file_range that only say it cannot move these files' bytes.
bool CannotCopyInKernel(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF;
}

// The kernel moves the bytes without passing them through the program. True when all have
// moved; false when it cannot move them here, after which the offsets of both files say how
// far it came and the copy goes on from there.
bool CopiedInKernel(int in, int out) {
  bool moved_any = false;
  for (;;) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, kKernelChunk, 0);
    if (n > 0) {
      moved_any = true;
      continue;
    }
    // An end at once may be a file whose size the system does not know in advance (those
    // of /proc): reading it tells.
    if (n == 0) return moved_any;
    if (errno == EINTR) continue;
    if (CannotCopyInKernel(errno)) return false;
    throw FileError(errno, "write");
  }
}
#endif

void CopiedThroughBuffer(int in, ReplacementFile& out) {
  std::string chunk(kChunk, '\0');
  for (;;) {
    const ssize_t n = read(in, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno, "read");
    }
    if (n == 0) return;
    out.Write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
  }
}

}  // namespace

void ReplaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& target) {
  const host::UniqueFd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) throw FileError(errno, "open source");
  struct stat st {};
  if (fstat(in.get(), &st) != 0) throw FileError(errno, "read");
  if (S_ISDIR(st.st_mode)) throw FileError(EISDIR, "open source");
  // A copied program stays runnable, but a set-ID bit is not the copy's to carry: the copy
  // belongs to whoever makes it.
  ReplacementFile out(target, st.st_mode & 0777);
  // The best way the file systems allow, each leaving the rest to the next: the temporary,
  // the sync and the rename stay as for any replacement.
#if defined(__linux__)
  const bool done = S_ISREG(st.st_mode) && (Cloned(in.get(), out.descriptor()) ||
                                            CopiedInKernel(in.get(), out.descriptor()));
#else
  const bool done = false;
#endif
  if (!done) CopiedThroughBuffer(in.get(), out);
  out.Commit();
}

}  // namespace dosfs

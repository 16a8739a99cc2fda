#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dosfs/find_name.h"
#include "dosfs/replace_file.h"
#include "host/unique_fd.h"

namespace dosfs {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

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
  std::string chunk(kChunk, '\0');
  for (;;) {
    const ssize_t n = read(in.get(), chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno, "read");
    }
    if (n == 0) break;
    out.Write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
  }
  out.Commit();
}

}  // namespace dosfs

#include "doscmd/dosbox_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/spawn_posix.h"

namespace doscmd {
namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
// Enough for the last lines that are shown; a long session's log is not read whole.
constexpr off_t kTextLimit = 16 * 1024;

// Makes `folder` and each missing parent, as state folders are made: for the user alone.
bool MakeFolders(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (mkdir(made.c_str(), kPrivateFolder) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

DosBoxLog::DosBoxLog(const std::optional<std::filesystem::path>& folder, std::string_view name) {
  if (folder && MakeFolders(*folder)) {
    const std::filesystem::path path = *folder / std::string(name);
    fd_ = host::UniqueFd(
        open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kPrivateFile));
    if (fd_.valid()) path_ = path;
  }
  if (!fd_.valid()) fd_ = host::UniqueFd(open(host::kNullDevice, O_WRONLY | O_CLOEXEC));
}

std::string DosBoxLog::Text() const {
  if (path_.empty()) return {};
  struct stat st {};
  if (fstat(fd_.get(), &st) != 0) return {};
  const off_t start = st.st_size > kTextLimit ? st.st_size - kTextLimit : 0;
  std::string text(static_cast<std::size_t>(st.st_size - start), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n =
        pread(fd_.get(), text.data() + got, text.size() - got, start + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

}  // namespace doscmd

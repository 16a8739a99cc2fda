/*
 * Cuts a PATH value at its colons and tests whether a file can be run.
 */
#include "host/search_path_posix.h"

#include <unistd.h>

#include <system_error>

namespace host {

std::vector<std::filesystem::path> SplitSearchPath(std::string_view path) {
  std::vector<std::filesystem::path> folders;
  for (;;) {
    const std::size_t colon = path.find(':');
    const std::string_view entry = path.substr(0, colon);
    if (!entry.empty()) folders.emplace_back(std::string(entry));
    // No colon left means that was the last entry: `/bin::/opt` has given `/bin` and `/opt`.
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
  return folders;
}

bool IsProgram(const std::filesystem::path& path) {
  std::error_code ec;
  // access() alone would also accept a folder, where X_OK means it may be searched.
  return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

}  // namespace host

/*
 * Looks a name up in its folder, first as spelled and then by a scan with SameName; ResolveName
 * puts the result back under the path's own parent.
 */
#include "dosfs/find_name.h"

#include <system_error>

#include "dosfs/name_folding.h"

namespace dosfs {

// A symbolic link counts by its own name, even when its target is gone.
std::optional<std::string> FindName(const std::filesystem::path& folder, std::string_view name) {
  std::error_code ec;
  // A bare name has an empty parent path, which stands for the current folder.
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  // The exact name wins over a look-alike in another case.
  if (std::filesystem::symlink_status(dir / std::string(name), ec).type() !=
          std::filesystem::file_type::not_found &&
      !ec) {
    return std::string(name);
  }
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  for (const auto& entry : it) {
    std::string found = entry.path().filename().string();
    if (SameName(found, name)) return found;
  }
  return std::nullopt;
}

std::filesystem::path ResolveName(const std::filesystem::path& path) {
  const std::string leaf = path.filename().string();
  if (leaf.empty() || leaf == "." || leaf == "..") return path;
  if (auto found = FindName(path.parent_path(), leaf)) return path.parent_path() / *found;
  return path;
}

}  // namespace dosfs

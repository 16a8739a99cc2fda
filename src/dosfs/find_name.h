#pragma once
// DOS names are not case-sensitive: a name given by the player or a command line finds the
// file of that name in its folder in whatever case it is stored.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dosfs {

// The entry of `folder` whose name is `name` without regard to case: the exact name when it
// exists, else the first other match in the folder's order. Nothing when there is none or
// the folder cannot be read.
std::optional<std::string> FindName(const std::filesystem::path& folder, std::string_view name);

// `path` with its last part replaced by the entry it names without regard to case, when
// there is one; otherwise `path` as given (a file about to be created).
std::filesystem::path ResolveName(const std::filesystem::path& path);

}  // namespace dosfs

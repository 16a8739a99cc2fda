#pragma once
// Looking programs up as a shell does: the folders of PATH, and which files may be run.

#include <filesystem>
#include <string_view>
#include <vector>

namespace host {

// The folders of a PATH value, in order; empty entries (the current folder, which is
// searched first anyway) are left out.
std::vector<std::filesystem::path> SplitSearchPath(std::string_view path);

// A regular file (or a link to one) that this process may run.
bool IsProgram(const std::filesystem::path& path);

}  // namespace host

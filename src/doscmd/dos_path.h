#pragma once
// File arguments as a DOS user types them: `\` separates folders, as `/` does here.

#include <filesystem>
#include <string_view>

namespace doscmd {

// `arg` as a host path, with each `\` turned into `/`.
std::filesystem::path HostPath(std::string_view arg);

}  // namespace doscmd

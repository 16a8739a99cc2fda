#pragma once
// Comparing two files of a folder byte for byte, by their DOS names.

#include <filesystem>
#include <optional>
#include <string_view>

namespace dosfs {

// Whether the files `a` and `b` of `folder`, found without regard to case, hold the same
// bytes. Nothing when either is not there; false when either cannot be opened or read.
std::optional<bool> SameContent(const std::filesystem::path& folder, std::string_view a,
                                std::string_view b);

}  // namespace dosfs

#pragma once
// Comparing two files byte for byte.

#include <filesystem>

namespace keldomar {

// True when both files can be read and hold the same bytes; false otherwise, also when
// either cannot be opened or read.
bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace keldomar

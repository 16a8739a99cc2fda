#pragma once
// Names for a file that is written beside its target and renamed over it when complete.

#include <filesystem>

namespace host {

// How many names a replacement tries before it gives up.
inline constexpr unsigned kTemporaryNameAttempts = 100;

// A hidden name in the target's folder, different for each process and each attempt; the
// caller creates it exclusively and tries the next attempt on a clash.
std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned attempt);

}  // namespace host

#pragma once
// Finding what a command word names: a program or a batch file, matched as DOS matches
// names, without regard to case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doscmd {

// The program that `word` names in `folder`: an executable regular file called `word`, or
// `word` with `.exe`, `.com` or `.sh` added, in any case (in that order of preference).
std::optional<std::filesystem::path> FindProgramIn(const std::filesystem::path& folder,
                                                   std::string_view word);

// The batch file that `word` names in `folder`: `word` itself when it ends in `.bat`, else
// `word.bat`, in any case.
std::optional<std::filesystem::path> FindBatchFileIn(const std::filesystem::path& folder,
                                                     std::string_view word);

}  // namespace doscmd

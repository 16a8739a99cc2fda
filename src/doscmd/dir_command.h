#pragma once
// `DIR [PATTERN] [/W] [/P]`: the DOS listing of a folder's entries that match a wildcard.

#include <string>
#include <vector>

namespace doscmd {

// Runs `DIR` with its arguments (switches already split off). Gives 0 when something was
// listed, 1 otherwise.
int RunDir(const std::vector<std::string>& args);

}  // namespace doscmd

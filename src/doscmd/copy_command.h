#pragma once
// `copy SRC [DST]`: one file, matched without regard to case, copied so that the
// destination is never half-written.

#include <string>
#include <vector>

namespace doscmd {

// Runs `copy` with its arguments (switches already split off) and reports as DOS does.
// Gives 0 when the file was copied, 1 otherwise.
int RunCopy(const std::vector<std::string>& args);

}  // namespace doscmd

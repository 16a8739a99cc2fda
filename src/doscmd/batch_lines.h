#pragma once
// The lines of a batch file as DOS reads them.

#include <string>
#include <string_view>
#include <vector>

namespace doscmd {

// Splits batch file content into lines: CR LF or LF alone ends a line, a last line without
// an end counts, and a ^Z (0x1A) ends the file.
std::vector<std::string> SplitBatchLines(std::string_view content);

}  // namespace doscmd

/*
 * Cuts the text off at the end-of-file character first, then takes one line after another from the
 * front of the view, copying each into the result.
 */
#include "doscmd/batch_lines.h"

namespace doscmd {
namespace {

constexpr char kEndOfFile = '\x1a';

}  // namespace

std::vector<std::string> SplitBatchLines(std::string_view content) {
  content = content.substr(0, content.find(kEndOfFile));
  std::vector<std::string> lines;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    // Only a last line without an end stops here; after `a\n` the content is empty and the loop
    // ends without adding an empty line.
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace doscmd

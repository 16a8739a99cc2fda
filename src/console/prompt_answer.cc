/*
 * Parses one typed line into a prompt's answer, with separate paths for quoted and plain text.
 */
#include "console/prompt_answer.h"

namespace keldomar {

std::optional<std::string> ParsePromptAnswer(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  // A blank line is a valid empty answer, not a request to type again.
  if (start == std::string_view::npos) return std::string();
  line.remove_prefix(start);

  if (line.front() == '"') {
    line.remove_prefix(1);
    const std::size_t close = line.find('"');
    // An unclosed quote runs to the end of the line.
    if (close == std::string_view::npos) return std::string(line);
    const std::string_view rest = line.substr(close + 1);
    if (rest.find_first_not_of(" \t") != std::string_view::npos) return std::nullopt;
    return std::string(line.substr(0, close));
  }

  // Only unquoted commas are refused: a,b must be typed again, while "a,b" in quotes gives a,b.
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  const std::size_t end = line.find_last_not_of(' ');
  return std::string(line.substr(0, end + 1));
}

}  // namespace keldomar

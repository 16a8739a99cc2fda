// Any typed line gives either "Redo from start" or an answer drawn from the line itself.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/prompt_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const auto answer = keldomar::ParsePromptAnswer(line);
  if (!answer) {
    // Only a comma or text after a closing quote sends the player back.
    if (line.find(',') == std::string::npos && line.find('"') == std::string::npos) std::abort();
    return 0;
  }
  if (answer->size() > line.size()) std::abort();
  if (line.find(*answer) == std::string::npos) std::abort();
  const bool quoted = line.find_first_not_of(" \t") != std::string::npos &&
                      line[line.find_first_not_of(" \t")] == '"';
  if (!quoted) {
    if (!answer->empty() && (answer->front() == ' ' || answer->front() == '\t')) std::abort();
    if (!answer->empty() && answer->back() == ' ') std::abort();
    if (answer->find(',') != std::string::npos) std::abort();
  }
  return 0;
}

#pragma once
// What a typed line gives as the answer to a prompt, by the rules of the DOS programs this
// one comes from: blanks and tabs before the answer and blanks after it are dropped, a line
// opening with a double quote gives the text up to the closing one, and a comma (or text
// after the closing quote) means the line must be typed again.

#include <optional>
#include <string>
#include <string_view>

namespace keldomar {

inline constexpr std::size_t kPromptLineLimit = 255;
inline constexpr std::string_view kRedoFromStart = "Redo from start";

// The answer, or nothing when the line must be typed again.
std::optional<std::string> ParsePromptAnswer(std::string_view line);

}  // namespace keldomar

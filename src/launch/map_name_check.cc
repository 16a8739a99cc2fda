#include "launch/map_name_check.h"

namespace keldomar {
namespace {

// Characters that a command interpreter or a batch file gives a meaning of its own:
// redirection, pipes, command separators, escapes, variable expansion, quotes, grouping and
// the argument separators of DOS.
constexpr std::string_view kSpecialCharacters = "<>|&^%!\"();,=`";

constexpr unsigned char kDelete = 127;
// Shows as a blank on DOS and separates arguments like one.
constexpr unsigned char kDosBlank = 255;

constexpr std::string_view kRefusalStart = "Map name cannot ";

std::string Refusal(std::string_view why) {
  std::string text(kRefusalStart);
  text += why;
  return text;
}

bool IsUnprintable(unsigned char ch) {
  return ch < 32 || ch == kDelete || ch == kDosBlank;
}

}  // namespace

std::optional<std::string> MapNameRefusal(std::string_view name, std::size_t longest) {
  for (char ch : name) {
    const auto code = static_cast<unsigned char>(ch);
    if (IsUnprintable(code)) {
      return Refusal("contain the character of code " + std::to_string(code));
    }
    if (kSpecialCharacters.find(ch) != std::string_view::npos) {
      return Refusal(std::string("contain the character ") + ch);
    }
    if (ch == ' ') return Refusal("contain blanks");
  }
  if (!name.empty() && (name.front() == '-' || name.front() == '/')) {
    return Refusal(std::string("begin with ") + name.front());
  }
  if (!name.empty() && name.back() == '\\') return Refusal("end with \\");
  if (name.size() > longest) {
    return Refusal("be longer than " + std::to_string(longest) + " characters");
  }
  return std::nullopt;
}

}  // namespace keldomar

/*
 * Splits CSI parameters at semicolons into decimal numbers.
 */
#include "console/escape_parsing.h"

namespace keldomar {

std::vector<int> CsiNumbers(std::string_view params) {
  std::vector<int> numbers{0};
  for (char ch : params) {
    if (ch == ';') {
      numbers.push_back(0);
    } else if (ch >= '0' && ch <= '9' && numbers.back() < 10000) {
      // A number of 10000 or more ignores further digits, preventing overflow.
      numbers.back() = numbers.back() * 10 + (ch - '0');
    }
  }
  return numbers;
}

}  // namespace keldomar

/*
 * Turns cells of the screen model into plain strings, one byte for each cell; the row reader takes
 * its columns from the range reader.
 */
#include "support/screen_text.h"

namespace keldomar::tests {

std::string CellsText(const Screen& screen, int row, int first, int last) {
  std::string text;
  for (int col = first; col <= last; ++col) text += static_cast<char>(screen.At(row, col).ch);
  return text;
}

std::string RowText(const Screen& screen, int row) {
  std::string text = CellsText(screen, row, 1, kScreenCols);
  // A row of blanks has no such position and gives an empty string.
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace keldomar::tests

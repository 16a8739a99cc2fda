#pragma once
// Reading the screen model back in tests.

#include <string>

#include "console/screen.h"

namespace keldomar::tests {

// The row's code page 437 bytes, trailing blanks dropped (code 0 stays code 0).
std::string RowText(const Screen& screen, int row);

// Columns `first` to `last` of the row, as they are.
std::string CellsText(const Screen& screen, int row, int first, int last);

}  // namespace keldomar::tests

#pragma once
// The double-lined box with the title, the author credit and the menu banner.

#include <string>

#include "console/console.h"

namespace keldomar {

// Draws the frame from row 1, column 1; leaves colour 7 and the cursor at row 7, column 2.
void DrawTitleFrame(Console& console);

// Row 3's credit: 27 spaces, the credit, one trailing space; 50 characters.
extern const std::string kAuthorCreditLine;

}  // namespace keldomar

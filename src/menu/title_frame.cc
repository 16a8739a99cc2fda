/*
 * Prints the box line by line, then moves back into it to write the title, the credit and the
 * banner. The text positions are fixed, so they fit only a box that begins at row 1, column 1.
 * DrawTitleFrame does not move the cursor there first, so the caller must have it there.
 */
#include "menu/title_frame.h"

#include <string>

namespace keldomar {
namespace {

constexpr int kBoxWidth = 75;  // the interior, between the two side borders
// With the top and bottom rules the box takes 22 rows, and with both borders 77 columns.
constexpr int kBoxSideRows = 20;

constexpr char kTopLeft = '\xC9';      // 201
constexpr char kHorizontal = '\xCD';   // 205
constexpr char kTopRight = '\xBB';     // 187
constexpr char kVertical = '\xBA';     // 186
constexpr char kBottomLeft = '\xC8';   // 200
constexpr char kBottomRight = '\xBC';  // 188
// Code 0 shows blank but is no space: it keeps the box interior apart from printed text.
constexpr char kFiller = '\0';

const std::string kTitleText = std::string(30, ' ') + "KELDOMAR PATCH ";
// 33 + 9 + 33 = 75 characters, the exact interior width; a longer banner would overwrite the right
// border.
const std::string kMenuBanner = std::string(33, '*') + "MAIN MENU" + std::string(33, '*');

constexpr int kFrameColour = 7;
constexpr int kTitleColour = 2;
constexpr int kCreditColour = 4;

}  // namespace

const std::string kAuthorCreditLine = std::string(27, ' ') + "Patch by KELDOMAR crew" + " ";

void DrawTitleFrame(Console& console) {
  const std::string rule(kBoxWidth, kHorizontal);
  // The count constructor keeps the zero codes; building this from a C string would stop at the
  // first.
  const std::string interior(kBoxWidth, kFiller);

  console.SetForeground(kFrameColour);
  console.PrintText(std::string(1, kTopLeft));
  console.PrintText(rule);
  console.PrintLine(std::string(1, kTopRight));
  for (int row = 0; row < kBoxSideRows; ++row) {
    console.PrintText(std::string(1, kVertical));
    console.PrintText(interior);
    console.PrintLine(std::string(1, kVertical));
  }
  console.PrintText(std::string(1, kBottomLeft));
  console.PrintText(rule);
  console.PrintLine(std::string(1, kBottomRight));

  console.MoveCursor(2, 2);
  console.SetForeground(kTitleColour);
  console.PrintLine(kTitleText);
  console.MoveCursor(3, 2);
  console.SetForeground(kCreditColour);
  console.PrintLine(kAuthorCreditLine);
  console.SetForeground(kFrameColour);
  console.MoveCursor(5, 2);
  console.PrintLine(kMenuBanner);
  console.MoveCursor(7, 2);
}

}  // namespace keldomar

/*
 * Builds the expected text of the title frame and main menu row by row and compares it with what a
 * PtySession's screen shows. The waiting functions go through WaitUntil until text, highlight and
 * cursor agree, while the Expect functions report mismatches as test failures and return nothing.
 * ExpectedMenuRow is the common source of text, and HighlightedItem reads the selection from the
 * colours alone. A test waits first and checks afterwards, because the checks look at the screen
 * once and read no further output.
 */
#include <algorithm>
#include <vector>

#include "gtest/gtest.h"
#include "support/menu_screen.h"

namespace keldomar::tests {
namespace {

// Column 1 holds the left border and columns 2 to 76 the 75 interior cells, so the right border
// falls on 1 + 75 + 1 = 77.
constexpr int kFrameRight = 77;
constexpr int kInterior = 75;

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A frame row with `text` from column 2 and blanks up to the right border.
std::string Boxed(std::string_view text) {
  // The padding counts bytes as columns, so the text must be plain ASCII and at most 75 bytes
  // long; the subtraction is unsigned and would wrap round for a longer one. A text of 45 bytes
  // gets 30 blanks.
  std::string row = "\u2551";
  row += text;
  row += std::string(kInterior - text.size(), ' ');
  return row + "\u2551";
}

bool RowIs(const PtySession& session, int row) {
  return session.RowText(row) == ExpectedMenuRow(row);
}

}  // namespace

const std::array<std::string_view, kMenuItems> kMenuItemTexts = {
    "                        Launch KELDOMAR without MAP",
    "                          Select MAP file to use",
    "                       Launch without using KELDOMAR",
    "                   Create batch file to launch from later",
    "                             Backup ART files",
    "                                 See help",
    "                                   EXIT",
};

std::string ExpectedMenuRow(int row) {
  if (row == 1) return "\u2554" + Repeat("\u2550", kInterior) + "\u2557";
  if (row == 22) return "\u255A" + Repeat("\u2550", kInterior) + "\u255D";
  if (row > 22) return "";
  if (row == 2) return Boxed(kTitleText);
  if (row == 5) return Boxed(kBannerText);
  // Row 9 gives index 2, the third item; rows such as 6 or 14 fall outside the range and come out
  // as an empty box.
  int item = row - kFirstItemRow;
  if (item >= 0 && item < kMenuItems) return Boxed(kMenuItemTexts[item]);
  return Boxed("");  // row 3's credit is checked on its own
}

// Each item's colour is taken from its first visible character and must hold for the rest of its
// text. Exactly one item in colour 6 gives its number; none, two, or an item in some third colour
// give 0.
int HighlightedItem(const PtySession& session) {
  int highlighted = 0;
  for (int item = 1; item <= kMenuItems; ++item) {
    std::string_view text = kMenuItemTexts[item - 1];
    const int row = kFirstItemRow + item - 1;
    // A text of 6 blanks and 4 letters is checked in columns 8 to 11, from 2 + 6 to 1 + 10.
    const int first = 2 + static_cast<int>(text.find_first_not_of(' '));
    const int last = 1 + static_cast<int>(text.size());
    const int fg = session.Cell(row, first).fg;
    for (int col = first; col <= last; ++col) {
      ScreenCell cell = session.Cell(row, col);
      if (!cell.blank() && cell.fg != fg) return 0;  // a row drawn in two colours
    }
    if (fg == AnsiForDos(6)) {
      if (highlighted != 0) return 0;
      highlighted = item;
    } else if (fg != AnsiForDos(7)) {
      return 0;
    }
  }
  return highlighted;
}

bool WaitForMenu(PtySession& session, int item, Deadline deadline) {
  return session.WaitUntil(
      [&] {
        // Row 3 is skipped because ExpectedMenuRow gives it as an empty box, which a drawn credit
        // would not match.
        for (int row = 1; row <= 22; ++row) {
          if (row != 3 && !RowIs(session, row)) return false;
        }
        // The cursor moves last in a frame: once it stands below the menu the frame is whole.
        return HighlightedItem(session) == item && session.cursor_row() == 14 &&
               session.cursor_col() == 1;
      },
      deadline);
}

// The session needs at least 22 rows and 80 columns: the loops below run that far whatever its
// size, and Cell fails the test outside the screen.
void ExpectFrameAndMenu(const PtySession& session, int highlighted) {
  // Mismatches are gathered so that a broken frame gives one readable list, not hundreds
  // of failures.
  std::vector<std::string> wrong;
  auto check = [&](bool ok, int row, int col, std::string_view what) {
    if (!ok) {
      wrong.push_back("row " + std::to_string(row) + ", column " + std::to_string(col) + ": " +
                      std::string(what));
    }
  };
  auto check_colour = [&](int row, int first, int last, int dos) {
    // Blank cells pass with any foreground, since the colour of a space cannot be seen.
    for (int col = first; col <= last; ++col) {
      ScreenCell cell = session.Cell(row, col);
      check(cell.blank() || cell.fg == AnsiForDos(dos), row, col,
            "colour " + std::to_string(cell.fg) + " where DOS " + std::to_string(dos) + " (ANSI " +
                std::to_string(AnsiForDos(dos)) + ") belongs");
    }
  };

  const int rows = std::min(session.rows(), 25);
  for (int row = 1; row <= rows; ++row) {
    if (row != 3) {
      EXPECT_EQ(session.RowText(row), ExpectedMenuRow(row)) << "row " << row;
    }
    for (int col = 1; col <= 80; ++col) {
      ScreenCell cell = session.Cell(row, col);
      check(cell.bg == AnsiForDos(0), row, col,
            "background " + std::to_string(cell.bg) + ", not black");
      check(cell.blank() || (row <= 22 && col <= kFrameRight), row, col, "not empty");
    }
  }
  for (int row = 1; row <= 22; ++row) {
    check_colour(row, 1, 1, 7);
    check_colour(row, kFrameRight, kFrameRight, 7);
  }
  check_colour(1, 1, kFrameRight, 7);
  check_colour(22, 1, kFrameRight, 7);
  check_colour(2, 2, 1 + static_cast<int>(kTitleText.size()), 2);
  check_colour(5, 2, 76, 7);
  for (int item = 1; item <= kMenuItems; ++item) {
    check_colour(kFirstItemRow + item - 1, 2, 76, item == highlighted ? 6 : 7);
  }

  // The credit: 27 blanks, the credit itself in colour 4 in columns 29 to 50, one blank.
  check(session.Cell(3, 1).code == BoxChar(186), 3, 1, "no left border");
  check(session.Cell(3, kFrameRight).code == BoxChar(186), 3, kFrameRight, "no right border");
  for (int col = 2; col <= 76; ++col) {
    const bool credit = col >= 29 && col <= 50;
    if (!credit) check(session.Cell(3, col).blank(), 3, col, "not blank");
  }
  // The loop above wants columns 2 to 28 and 51 to 76 blank; asking for something in 29 and in 50
  // pins both ends of the credit, whose wording is not compared.
  check(!session.Cell(3, 29).blank(), 3, 29, "the credit does not start here");
  check(!session.Cell(3, 50).blank(), 3, 50, "the credit does not end here");
  check_colour(3, 29, 50, 4);

  std::string list;
  for (std::size_t i = 0; i < wrong.size() && i < 20; ++i) list += wrong[i] + "\n";
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " cells wrong, first ones:\n"
                             << list << session.Dump();
  EXPECT_EQ(HighlightedItem(session), highlighted);
}

bool WaitForExitPrompt(PtySession& session, Deadline deadline) {
  return session.WaitUntil(
      [&] {
        // RowText drops trailing blanks, so the prompt's 37th character, a space, is cut off here.
        // The cursor still accounts for it: 21 blanks and 37 characters leave it in column 59.
        return session.RowText(12) ==
                   std::string(21, ' ') + std::string(kExitPrompt).substr(0, 36) &&
               session.cursor_row() == 12 && session.cursor_col() == 59;
      },
      deadline);
}

void ExpectTerminalRestored(const PtySession& session) {
  EXPECT_EQ(session.CurrentTermios(), session.InitialTermios()) << "terminal settings";
  EXPECT_TRUE(session.cursor_visible()) << "cursor left hidden";
  EXPECT_FALSE(session.alt_screen()) << "alternate screen not left";
  EXPECT_TRUE(session.PenIsDefault()) << "colours not reset";
}

}  // namespace keldomar::tests

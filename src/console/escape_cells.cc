#include "console/escape_cells.h"

#include "console/dos_colours.h"

namespace keldomar {
namespace {

// Set every time the attributes are unknown; the background is always named outright as
// black, never left to the terminal's default, so the screen looks the same on any theme.
constexpr std::string_view kResetToBlack = "\x1b[0;40";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";  // home, erase the whole display
// Cursor to the last text cell, then erase from the top of the display up to it: row 25
// stays as it was.
constexpr std::string_view kEraseRows1To24 = "\x1b[24;80H\x1b[1J";
// On a larger terminal, rows 1 to 24 erased whole, then the cells beside row 25 and every
// row below it: only the DOS screen's own row 25 stays.
constexpr std::string_view kEraseWholeRows1To24 = "\x1b[24H\x1b[1J\x1b[2K";
constexpr std::string_view kEraseBesideRow25 = "\x1b[25;81H\x1b[K";
constexpr std::string_view kEraseBelowRow25 = "\x1b[26H\x1b[J";
// A command on a larger terminal scrolls within the DOS screen's 25 rows.
constexpr std::string_view kScreenMargins = "\x1b[1;25r";
constexpr std::string_view kTextRowsMargins = "\x1b[1;24r";  // scroll region rows 1-24
constexpr std::string_view kToRow24 = "\x1b[24H";            // cursor to the region's bottom
constexpr std::string_view kIndex =
    "\x1b"
    "D";                                              // down one row, scrolling there
constexpr std::string_view kResetMargins = "\x1b[r";  // scroll region the whole screen
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kHideCursor = "\x1b[?25l";

constexpr std::uint8_t kBlank = ' ';

// Cursor position: ESC [ row ; col H, the column left out when it is the first.
std::string CursorPosition(int row, int col) {
  std::string move = "\x1b[" + std::to_string(row);
  if (col != 1) move += ";" + std::to_string(col);
  return move + "H";
}

}  // namespace

EscapeCells::EscapeCells(TerminalPort& terminal, TerminalTraits traits)
    : terminal_(terminal), charset_(traits.encoding) {}

std::string_view EscapeCells::EnterSequence() {
  // Alternate screen, attributes reset with a black background, erased, cursor home.
  return "\x1b[?1049h\x1b[0;40m\x1b[H\x1b[2J";
}

std::string_view EscapeCells::LeaveSequence() {
  return "\x1b[0m\x1b[r\x1b(B\x1b[?25h\x1b[?1049l";
}

std::string_view EscapeCells::CursorQuery() {
  return "\x1b[6n";  // device status report: where is the cursor
}

void EscapeCells::EraseAll() {
  SetBackground();
  out_ += kClearScreen;
  cursor_row_ = 1;
  cursor_col_ = 1;
  cursor_known_ = true;
}

void EscapeCells::EraseTextRows() {
  SetBackground();
  if (LargerThanScreen()) {
    out_ += kEraseWholeRows1To24;
    if (terminal_size_.cols > kScreenCols) out_ += kEraseBesideRow25;
    if (terminal_size_.rows > kScreenRows) out_ += kEraseBelowRow25;
    cursor_known_ = false;
  } else {
    out_ += kEraseRows1To24;
    cursor_row_ = kLastTextRow;
    cursor_col_ = kScreenCols;
    cursor_known_ = true;
  }
}

void EscapeCells::ScrollTextRows(int times) {
  // The terminal scrolls, not the renderer, so that what a command left on screen (cells
  // nobody here knows) moves up with the rest.
  SetBackground();
  out_ += kTextRowsMargins;
  out_ += kToRow24;
  for (int i = 0; i < times; ++i) out_ += kIndex;
  out_ += kResetMargins;
  cursor_known_ = false;
}

void EscapeCells::PutRow(int row, const RowView& cells,
                         const std::array<bool, kScreenCols>& changed) {
  for (int col = 1; col <= kScreenCols; ++col) {
    if (!changed[col - 1]) continue;
    const CellView& cell = cells[col - 1];
    if (!BridgeGap(row, col, cells)) MoveTo(row, col);
    // A blank keeps the colour already set: it shows the same in any.
    if (cell.ch != kBlank || !attributes_known_) SetColour(cell.fg);
    const Glyph& glyph = charset_.For(cell.ch);
    SelectCharset(glyph.line_drawing);
    out_ += glyph.bytes;
    // After the last column the terminal waits to wrap; the next cell is always placed.
    if (++cursor_col_ > kScreenCols) cursor_known_ = false;
  }
}

bool EscapeCells::BridgeGap(int row, int col, const RowView& cells) {
  if (!cursor_known_ || cursor_row_ != row || cursor_col_ >= col || !attributes_known_) {
    return false;
  }
  // A few unchanged cells in the colour already set cost fewer bytes written again than a
  // cursor move over them ("Hit any key" is four words, not four moves).
  const std::size_t move_size = CursorPosition(row, col).size();
  std::string gap;
  for (int at = cursor_col_; at < col; ++at) {
    const CellView& cell = cells[at - 1];
    if (!cell.known) return false;
    if (cell.ch != kBlank && cell.fg != colour_) return false;
    const Glyph& glyph = charset_.For(cell.ch);
    if (charset_.uses_line_drawing() && static_cast<int>(glyph.line_drawing) != line_drawing_) {
      return false;
    }
    gap += glyph.bytes;
    if (gap.size() >= move_size) return false;
  }
  out_ += gap;
  cursor_col_ = col;
  return true;
}

void EscapeCells::SetCursor(int row, int col, bool visible) {
  wanted_row_ = row;
  wanted_col_ = col;
  MoveTo(row, col);
  SetCursorVisible(visible);
}

void EscapeCells::HandOver(int colour) {
  // The command gets the DOS screen's rows to scroll, and no more. Setting the margins
  // homes the cursor: it goes back where it was set.
  out_ += terminal_size_.rows > kScreenRows ? kScreenMargins : kResetMargins;
  cursor_known_ = false;
  MoveTo(wanted_row_, wanted_col_);
  cursor_visible_ = -1;
  SetCursorVisible(true);
  SetColour(colour);
  SelectCharset(false);
}

void EscapeCells::Forget() {
  cursor_known_ = false;
  cursor_visible_ = -1;
  attributes_known_ = false;
  colour_ = -1;
  line_drawing_ = -1;
}

void EscapeCells::Flush() {
  if (!out_.empty()) terminal_.Write(Take());
}

std::string EscapeCells::Take() {
  std::string taken;
  taken.swap(out_);
  return taken;
}

bool EscapeCells::LargerThanScreen() const {
  return terminal_size_.rows > kScreenRows || terminal_size_.cols > kScreenCols;
}

void EscapeCells::MoveTo(int row, int col) {
  if (cursor_known_ && cursor_row_ == row && cursor_col_ == col) return;
  out_ += CursorPosition(row, col);
  cursor_row_ = row;
  cursor_col_ = col;
  cursor_known_ = true;
}

void EscapeCells::SetColour(int colour) {
  if (attributes_known_ && colour_ == colour) return;
  if (!attributes_known_) {
    out_ += kResetToBlack;
    out_ += ';';
  } else {
    out_ += "\x1b[";  // select graphic rendition: the foreground only
  }
  out_ += std::to_string(AnsiForegroundCode(colour));
  out_ += 'm';
  attributes_known_ = true;
  colour_ = colour;
}

void EscapeCells::SetBackground() {
  if (attributes_known_) return;  // the background is black whenever attributes are known
  out_ += kResetToBlack;
  out_ += 'm';
  attributes_known_ = true;
  colour_ = -1;  // the terminal's default foreground, not a DOS colour
}

void EscapeCells::SetCursorVisible(bool visible) {
  if (cursor_visible_ == static_cast<int>(visible)) return;
  out_ += visible ? kShowCursor : kHideCursor;
  cursor_visible_ = visible;
}

void EscapeCells::SelectCharset(bool line_drawing) {
  if (!charset_.uses_line_drawing() || line_drawing_ == static_cast<int>(line_drawing)) return;
  out_ += line_drawing ? TerminalCharset::kSelectLineDrawing : TerminalCharset::kSelectAscii;
  line_drawing_ = line_drawing;
}

}  // namespace keldomar

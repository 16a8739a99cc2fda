/*
 * Draws the DOS screen by changing an array of cells in memory and marking the touched rows as one
 * span, which Flush copies to the console window in a single write. The array counts rows and
 * columns from 0, while PutRow and SetCursor receive them from 1. Load goes the other way, filling
 * the array from the window after a command has run. Both clip to the window's present size, so
 * cells outside it exist only in the array.
 */
#include "console/console_cells_win.h"

#include <algorithm>

#include "dosfs/text_codec.h"

namespace keldomar {
namespace {

CHAR_INFO BlankCell() {
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = L' ';
  cell.Attributes = ConsoleCells::kBlankAttributes;
  return cell;
}

// The console's character for a code page 437 byte: every one of them lies in the Basic
// Multilingual Plane, one UTF-16 unit.
WCHAR Wide(std::uint8_t ch) {
  return static_cast<WCHAR>(dosfs::Cp437ToUnicode(ch));
}

}  // namespace

// The array starts blank but unmarked, so nothing is drawn until the first change.
ConsoleCells::ConsoleCells(HANDLE out, CONSOLE_CURSOR_INFO cursor)
    : out_(out), cursor_look_(cursor), cells_(kScreenRows * kScreenCols, BlankCell()) {}

void ConsoleCells::EraseAll() {
  Blank(0, kScreenRows - 1);
}

void ConsoleCells::EraseTextRows() {
  Blank(0, kLastTextRow - 1);
}

void ConsoleCells::ScrollTextRows(int times) {
  // The cells a command left scroll with the rest: they are held here since Load.
  const int moved = std::min(times, kLastTextRow);
  const auto text_end = cells_.begin() + kLastTextRow * kScreenCols;
  // With `times` 2, rows 2 to 23 move to rows 0 to 21 and rows 22 and 23 are blanked; from 24 up
  // nothing moves and all the text rows are blanked.
  std::move(cells_.begin() + moved * kScreenCols, text_end, cells_.begin());
  Blank(kLastTextRow - moved, kLastTextRow - 1);
  // Blank marked only the freed rows, but the moved ones must be written too.
  Touch(0, kLastTextRow - 1);
}

void ConsoleCells::PutRow(int row, const RowView& cells,
                          const std::array<bool, kScreenCols>& changed) {
  for (int col = 0; col < kScreenCols; ++col) {
    // Skipped cells keep what the array holds, which may be a command's output taken by Load.
    if (!changed[col]) continue;
    CHAR_INFO& cell = At(row - 1, col);
    cell.Char.UnicodeChar = Wide(cells[col].ch);
    cell.Attributes = cells[col].fg;  // on black
  }
  Touch(row - 1, row - 1);
}

void ConsoleCells::SetCursor(int row, int col, bool visible) {
  cursor_row_ = row - 1;
  cursor_col_ = col - 1;
  cursor_visible_ = visible;
}

// Only stores the state; the console gets it at the next Flush.
void ConsoleCells::HandOver(int colour) {
  cursor_visible_ = true;
  text_attributes_ = static_cast<WORD>(colour);
}

void ConsoleCells::Flush() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out_, &info)) {
    lost_ = true;
    return;
  }
  const SMALL_RECT& window = info.srWindow;
  const int cols = std::min(kScreenCols, window.Right - window.Left + 1);
  const int rows = std::min(kScreenRows, window.Bottom - window.Top + 1);
  // A top of -1 means no row is waiting; the cursor and attributes below are still set.
  if (dirty_top_ >= 0 && cols > 0 && dirty_top_ < rows) {
    const int bottom = std::min(dirty_bottom_, rows - 1);
    std::vector<CHAR_INFO> frame;
    frame.reserve(static_cast<std::size_t>(cols * (bottom - dirty_top_ + 1)));
    for (int row = dirty_top_; row <= bottom; ++row) {
      for (int col = 0; col < cols; ++col) frame.push_back(At(row, col));
    }
    // The whole change in one call, so the frame never shows half drawn.
    SMALL_RECT rect{window.Left, static_cast<SHORT>(window.Top + dirty_top_),
                    static_cast<SHORT>(window.Left + cols - 1),
                    static_cast<SHORT>(window.Top + bottom)};
    const COORD size{static_cast<SHORT>(cols), static_cast<SHORT>(bottom - dirty_top_ + 1)};
    if (!WriteConsoleOutputW(out_, frame.data(), size, COORD{0, 0}, &rect)) lost_ = true;
  }
  dirty_top_ = dirty_bottom_ = -1;
  // Kept inside the window when that is smaller than the DOS screen.
  const COORD cursor{static_cast<SHORT>(window.Left + std::min(cursor_col_, cols - 1)),
                     static_cast<SHORT>(window.Top + std::min(cursor_row_, rows - 1))};
  SetConsoleCursorPosition(out_, cursor);
  CONSOLE_CURSOR_INFO look = cursor_look_;
  look.bVisible = cursor_visible_ ? TRUE : FALSE;
  SetConsoleCursorInfo(out_, &look);
  SetConsoleTextAttribute(out_, text_attributes_);
}

void ConsoleCells::Load() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out_, &info)) return;
  const SMALL_RECT& window = info.srWindow;
  const int cols = std::min(kScreenCols, window.Right - window.Left + 1);
  const int rows = std::min(kScreenRows, window.Bottom - window.Top + 1);
  if (cols <= 0 || rows <= 0) return;
  std::vector<CHAR_INFO> shown(static_cast<std::size_t>(cols * rows));
  SMALL_RECT rect{window.Left, window.Top, static_cast<SHORT>(window.Left + cols - 1),
                  static_cast<SHORT>(window.Top + rows - 1)};
  const COORD size{static_cast<SHORT>(cols), static_cast<SHORT>(rows)};
  // A failed read leaves the array, cursor and marked rows as they were.
  if (!ReadConsoleOutputW(out_, shown.data(), size, COORD{0, 0}, &rect)) return;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) At(row, col) = shown[row * cols + col];
  }
  cursor_row_ = info.dwCursorPosition.Y - window.Top;
  cursor_col_ = info.dwCursorPosition.X - window.Left;
  // The array now matches the window, so nothing is waiting to be written.
  dirty_top_ = dirty_bottom_ = -1;
}

void ConsoleCells::Blank(int first_row, int last_row) {
  std::fill(cells_.begin() + first_row * kScreenCols, cells_.begin() + (last_row + 1) * kScreenCols,
            BlankCell());
  Touch(first_row, last_row);
}

void ConsoleCells::Touch(int first_row, int last_row) {
  // The span only grows until Flush or Load resets it: rows 3 to 5 joined by row 10 become 3 to
  // 10, unchanged rows between included.
  dirty_top_ = dirty_top_ < 0 ? first_row : std::min(dirty_top_, first_row);
  dirty_bottom_ = std::max(dirty_bottom_, last_row);
}

}  // namespace keldomar

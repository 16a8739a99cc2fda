/*
 * Holds the cell grid and a queue of bulk changes that must stay in step: erases, scrolls and a
 * command's run alter cells_ and also queue a ScreenOp. Single characters queue nothing, since the
 * renderer finds them by comparing cells. Printing goes through PutChar and NewLine, which wrap
 * and scroll.
 */
#include "console/screen.h"

#include <algorithm>

namespace keldomar {

Screen::Screen() = default;

void Screen::Clear() {
  // In text mode the last row belongs to whatever the system left there.
  if (mode_ == kTextMode) {
    EraseRows(1, kLastTextRow);
    ops_.push_back({ScreenOp::Kind::kEraseTextRows});
  } else {
    EraseRows(1, kScreenRows);
    ops_.push_back({ScreenOp::Kind::kEraseAll});
  }
  row_ = 1;
  col_ = 1;
}

bool Screen::SetMode(int mode) {
  if (mode == mode_) return false;
  mode_ = mode;
  EraseRows(1, kScreenRows);
  ops_.push_back({ScreenOp::Kind::kEraseAll});
  foreground_ = mode == kTextMode ? 7 : 15;
  row_ = 1;
  col_ = 1;
  return true;
}

void Screen::MoveCursor(int row, int col) {
  row_ = row;
  col_ = col;
}

void Screen::PrintText(std::string_view text) {
  if (text.empty()) return;
  // At column 71 there is room for 10 characters, so a text of 11 starts on a new row. From column
  // 1 a text longer than 80 wraps in PutChar instead.
  const int room = kScreenCols + 1 - col_;
  if (static_cast<int>(text.size()) > room && col_ != 1) NewLine();
  for (char ch : text) PutChar(static_cast<std::uint8_t>(ch));
}

void Screen::PrintLine(std::string_view text) {
  PrintText(text);
  NewLine();
}

void Screen::AfterCommand(int row, int col) {
  for (Cell& cell : cells_) cell.known = false;
  // kForget has to come before the scroll below, so that the new row 24 is known to be blank and
  // not forgotten with the rest.
  ops_.push_back({ScreenOp::Kind::kForget});
  if (row >= kScreenRows) {
    ScrollTextRows();
    row_ = kLastTextRow;
    col_ = 1;
    return;
  }
  row_ = std::max(row, 1);
  col_ = std::clamp(col, 1, kScreenCols + 1);
}

std::vector<ScreenOp> Screen::TakeOps() {
  std::vector<ScreenOp> taken;
  taken.swap(ops_);
  return taken;
}

void Screen::PutChar(std::uint8_t ch) {
  // Wrapping waits for the next character, so PrintLine with exactly 80 characters moves down one
  // row and leaves no empty row after it.
  if (col_ > kScreenCols) NewLine();
  cells_[Index(row_, col_)] = Cell{ch, foreground_, true};
  ++col_;
}

void Screen::NewLine() {
  col_ = 1;
  if (row_ >= kLastTextRow) {
    ScrollTextRows();
    row_ = kLastTextRow;
  } else {
    ++row_;
  }
}

void Screen::EraseRows(int first, int last) {
  std::fill(cells_.begin() + Index(first, 1), cells_.begin() + Index(last, kScreenCols) + 1,
            Cell{});
}

void Screen::ScrollTextRows() {
  // Row 25 is neither copied nor erased. Copying forward is right for this overlap, because the
  // destination lies before the source.
  std::copy(cells_.begin() + Index(2, 1), cells_.begin() + Index(kLastTextRow, kScreenCols) + 1,
            cells_.begin());
  EraseRows(kLastTextRow, kLastTextRow);
  ops_.push_back({ScreenOp::Kind::kScrollTextRows});
}

}  // namespace keldomar

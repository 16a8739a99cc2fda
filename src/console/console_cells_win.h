#pragma once
// The DOS screen's cells written straight into a Windows console, for a console that shows
// escape sequences as text (Wine's, Windows before 10). It keeps the console's 80 x 25
// cells as they are to be, and writes the rows that changed in one call.

#include <windows.h>

#include <vector>

#include "console/cell_target.h"

namespace keldomar {

class ConsoleCells : public CellTarget {
 public:
  // A blank cell on the program's screen: light grey on black. The console's colour bits
  // are the DOS colour numbers as they are (foreground in bits 0-3, background in 4-7).
  static constexpr WORD kBlankAttributes = 7;

  // Draws on `out`, with the cursor's size and look taken from `cursor`.
  ConsoleCells(HANDLE out, CONSOLE_CURSOR_INFO cursor);

  void EraseAll() override;
  void EraseTextRows() override;
  void ScrollTextRows(int times) override;
  void PutRow(int row, const RowView& cells, const std::array<bool, kScreenCols>& changed) override;
  void SetCursor(int row, int col, bool visible) override;
  void HandOver(int colour) override;
  void Forget() override {}
  void Flush() override;

  // Takes the console's own cells, as a command left them.
  void Load();
  // True once the console refused to be drawn on: nobody sees the screen any more.
  bool lost() const { return lost_; }

 private:
  void Blank(int first_row, int last_row);  // rows from 0, both included
  void Touch(int first_row, int last_row);
  CHAR_INFO& At(int row, int col) { return cells_[row * kScreenCols + col]; }

  HANDLE out_;
  CONSOLE_CURSOR_INFO cursor_look_;
  std::vector<CHAR_INFO> cells_;
  int dirty_top_ = -1;  // rows dirty_top_ to dirty_bottom_ (from 0) are still to be written
  int dirty_bottom_ = -1;
  int cursor_row_ = 0;  // from 0
  int cursor_col_ = 0;
  bool cursor_visible_ = true;
  WORD text_attributes_ = kBlankAttributes;  // what a command's own text starts with
  bool lost_ = false;
};

}  // namespace keldomar

#pragma once
// Where the renderer's changes go: a back end that shows the DOS screen's cells. A terminal
// turns them into escape sequences; a console without those writes the cells themselves.

#include <array>
#include <cstdint>

#include "console/screen.h"
#include "console/terminal_port.h"

namespace keldomar {

// One cell of a row as the renderer hands it over: a code page 437 byte (never 0: that is
// handed as the blank it shows) and a DOS colour. An unknown cell is one a command may have
// drawn on: the back end leaves it as it is.
struct CellView {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  bool known = true;
};
using RowView = std::array<CellView, kScreenCols>;

class CellTarget {
 public:
  virtual ~CellTarget() = default;

  // Bulk changes, each before the cells that follow it. Erased cells are blanks with a black
  // background.
  virtual void EraseAll() = 0;
  virtual void EraseTextRows() = 0;  // rows 1 to 24; row 25 stays
  virtual void ScrollTextRows(int times) = 0;

  // The cells of row `row` (from 1) marked in `changed` are to show what `cells` holds; the
  // others already do, or are unknown.
  virtual void PutRow(int row, const RowView& cells,
                      const std::array<bool, kScreenCols>& changed) = 0;

  // Where the cursor stands (row 1 to 25, column 1 to 80) and whether it shows.
  virtual void SetCursor(int row, int col, bool visible) = 0;

  // A command is about to run: it gets the cursor where it was set, shown, and text in
  // `colour`.
  virtual void HandOver(int colour) = 0;

  // What the back end showed may have changed behind its back (a command ran, the terminal
  // was resized): it assumes nothing about its cursor or colours any more.
  virtual void Forget() = 0;

  // The terminal's whole size; the DOS screen is its top-left 80 x 25 cells.
  virtual void SetTerminalSize(TerminalSize) {}

  // Sends what was handed since the last call, in one write where the back end can.
  virtual void Flush() = 0;
};

}  // namespace keldomar

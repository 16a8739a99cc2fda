#pragma once
// The DOS screen's cells as escape sequences, for a terminal (or a console that reads
// them). It keeps what it set on the terminal (cursor, colour, character set) and sends
// only what moves them, so that one frame or one highlight move is one small write.

#include <string>
#include <string_view>

#include "console/cell_target.h"
#include "console/terminal_charset.h"
#include "console/terminal_port.h"

namespace keldomar {

class EscapeCells : public CellTarget {
 public:
  // Writes to `terminal`, which takes text as `traits` say.
  EscapeCells(TerminalPort& terminal, TerminalTraits traits);

  // Opens the program's screen: alternate screen, blanked with colour 0 (black) as the
  // background, cursor at the top left. The cells assume this state from construction.
  static std::string_view EnterSequence();
  // The exact reverse: colours reset, scroll margins reset, ASCII character set, cursor
  // shown, alternate screen left, so the user gets back the screen they had.
  static std::string_view LeaveSequence();
  // Asks the terminal where its cursor is (answered by a cursor position report).
  static std::string_view CursorQuery();

  void EraseAll() override;
  void EraseTextRows() override;
  void ScrollTextRows(int times) override;
  void PutRow(int row, const RowView& cells, const std::array<bool, kScreenCols>& changed) override;
  void SetCursor(int row, int col, bool visible) override;
  void HandOver(int colour) override;
  void Forget() override;
  void SetTerminalSize(TerminalSize size) override { terminal_size_ = size; }
  void Flush() override;

  // What Flush would send; taken, so that the next call starts empty.
  std::string Take();

 private:
  // Writes the unchanged cells between the cursor and `col` when that is shorter than
  // moving the cursor; false when it is not possible or not shorter.
  bool BridgeGap(int row, int col, const RowView& cells);
  bool LargerThanScreen() const;
  void MoveTo(int row, int col);
  void SetColour(int colour);
  void SetBackground();
  void SetCursorVisible(bool visible);
  void SelectCharset(bool line_drawing);

  TerminalPort& terminal_;
  TerminalCharset charset_;
  TerminalSize terminal_size_{kScreenRows, kScreenCols};
  std::string out_;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  bool cursor_known_ = false;
  int wanted_row_ = 1;  // where the cursor was last set to stand
  int wanted_col_ = 1;
  int cursor_visible_ = -1;        // -1 unknown, 0 hidden, 1 shown
  bool attributes_known_ = false;  // attributes reset and the black background sent
  int colour_ = -1;                // foreground last sent, -1 unknown
  int line_drawing_ = -1;          // the character set selected: -1 unknown, 0 ASCII, 1 lines
};

}  // namespace keldomar

#pragma once
// The DOS screen as a pure model: 80 x 25 cells of code page 437 bytes and colours, the
// cursor, the current colour and the display mode, with the print, wrap and scroll rules.
// It knows nothing of terminals; the renderer turns it into escape sequences.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace keldomar {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
// The program's own output never goes below this row; only commands reach row 25.
inline constexpr int kLastTextRow = 24;

inline constexpr int kTextMode = 0;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  // False when a command may have drawn here since the program last wrote the cell: the
  // program does not know what the terminal shows there and must leave it alone.
  bool known = true;
  bool operator==(const Cell&) const = default;
};

// A change that moves or erases many cells at once. The renderer replays these on the
// terminal before it sends single cells, so that text a command left behind is erased
// or scrolled with the rest, as on DOS.
struct ScreenOp {
  enum class Kind {
    kEraseAll,        // every row blanked (ClearScreen in graphics modes, a mode change)
    kEraseTextRows,   // rows 1 to 24 blanked (ClearScreen in mode 0)
    kScrollTextRows,  // rows 1 to 24 move up one row, row 24 blanked
    kForget,          // a command ran: nothing on screen is known any more
  };
  Kind kind;
};

class Screen {
 public:
  Screen();

  // Console operations, checked by the caller: mode 0, 8 or 9; colour 0 to 15; row 1 to 24,
  // column 1 to 80.
  void Clear();
  // Returns false (and changes nothing) when `mode` is already in force.
  bool SetMode(int mode);
  void SetForeground(int colour) { foreground_ = static_cast<std::uint8_t>(colour); }
  void MoveCursor(int row, int col);
  void PrintText(std::string_view text);
  void PrintLine(std::string_view text);

  // A command ran on the terminal: every cell becomes unknown and output goes on at the
  // position the command left, with rows 1 to 24 scrolled when that is row 25 or below.
  void AfterCommand(int row, int col);

  int mode() const { return mode_; }
  int foreground() const { return foreground_; }
  int row() const { return row_; }
  // 1 to 80, or 81 when the last cell of the row was just written and the next
  // character will start the next row.
  int col() const { return col_; }
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }

  // Bulk changes since the renderer last took them.
  std::vector<ScreenOp> TakeOps();

 private:
  static int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
  void PutChar(std::uint8_t ch);
  void NewLine();
  void EraseRows(int first, int last);
  void ScrollTextRows();

  std::array<Cell, kScreenRows * kScreenCols> cells_{};
  std::vector<ScreenOp> ops_;
  int mode_ = kTextMode;
  std::uint8_t foreground_ = 7;
  int row_ = 1;
  int col_ = 1;
};

}  // namespace keldomar

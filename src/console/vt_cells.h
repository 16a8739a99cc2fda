#pragma once
// The renderer's escape sequences played onto a grid of cells, for a console that is drawn
// cell by cell because it shows escape sequences as text (Wine's console, Windows before
// 10). It knows what the renderer sends and nothing more: other sequences are dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldomar {

// A console cell: a UTF-16 character and the console's colour bits, which are the DOS
// colour numbers as they are (foreground in bits 0-3, background in bits 4-7).
struct ConsoleCell {
  char16_t ch = u' ';
  std::uint16_t attributes = 7;
  bool operator==(const ConsoleCell&) const = default;
};

// Rows `top` to `bottom` (from 0) hold cells not yet sent to the console.
struct DirtyRows {
  int top = 0;
  int bottom = 0;
};

class VtCells {
 public:
  static constexpr std::uint16_t kDefaultAttributes = 7;  // light grey on black

  VtCells(int rows, int cols);

  // Plays UTF-8 text and escape sequences; a sequence split across calls is completed by
  // the next one.
  void Feed(std::string_view bytes);

  // Takes the console's own cells and cursor (rows and columns from 0), as a command left
  // them; nothing is dirty afterwards.
  void Load(const std::vector<ConsoleCell>& cells, int cursor_row, int cursor_col);

  // The rows changed since the last call, if any.
  std::optional<DirtyRows> TakeDirty();
  // How many cursor position queries were fed since the last call.
  int TakeCursorQueries();

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  const ConsoleCell& At(int row, int col) const { return cells_[row * cols_ + col]; }
  // The cells of one row, left to right.
  const ConsoleCell* Row(int row) const { return &cells_[row * cols_]; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  // The colour bits that text written now gets (and a command's output should start with).
  std::uint16_t attributes() const { return attributes_; }

 private:
  void Decode();
  std::size_t Escape();
  std::size_t Utf8();
  void Control(char ch);
  void Csi(std::string_view params, char final);
  void Graphics(std::string_view params);
  void Put(char16_t ch);
  void Index();
  void Erase(int from, int to);  // cells by index, `to` excluded
  void Touch(int top, int bottom);
  void MoveTo(int row, int col);

  int rows_;
  int cols_;
  std::vector<ConsoleCell> cells_;
  std::string pending_;
  int row_ = 0;
  int col_ = 0;
  bool wrap_pending_ = false;  // the last column was written; the next character wraps
  int margin_top_ = 0;
  int margin_bottom_;
  bool cursor_visible_ = true;
  std::uint16_t attributes_ = kDefaultAttributes;
  std::optional<DirtyRows> dirty_;
  int queries_ = 0;
};

}  // namespace keldomar

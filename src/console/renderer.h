#pragma once
// Turns the screen model into escape sequences. It keeps what the terminal shows and sends
// only what changed, so one frame or one highlight move is one small buffer.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "console/terminal_charset.h"
#include "console/terminal_port.h"

namespace keldomar {

class Renderer {
 public:
  explicit Renderer(TerminalTraits traits = {});

  // Opens the program's screen: alternate screen, blanked with colour 0 (black) as the
  // background, cursor at the top left. The renderer assumes this state from construction.
  static std::string_view EnterSequence();
  // The exact reverse: colours reset, cursor shown, scroll margins reset, alternate screen
  // left, so the user gets back the screen they had.
  static std::string_view LeaveSequence();
  // Asks the terminal where its cursor is (answered by a cursor position report).
  static std::string_view CursorQuery();

  // Bytes that bring the terminal from what it showed after the last call to what `screen`
  // holds: bulk ops first, then changed known cells, then the cursor position and its
  // visibility (shown in mode 0, hidden in modes 8 and 9). Takes the screen's ops.
  std::string Render(Screen& screen);

  // Bytes that ready the terminal for a command: cursor at the screen's cursor and shown,
  // the current colour set. Afterwards nothing the terminal shows is taken as known.
  std::string HandOver(Screen& screen);

  // The terminal lost what it showed (it was resized): the next Render draws every known
  // cell again, after a full erase.
  void Invalidate();

  // The terminal's whole size. The DOS screen is its top-left 80 x 25 cells; whatever lies
  // beyond them is erased with the screen, so that the DOS screen is all that shows.
  void SetTerminalSize(TerminalSize size) { terminal_ = size; }

 private:
  struct Shown {
    std::uint8_t ch = ' ';  // code 0 is kept as the blank it shows
    std::uint8_t fg = 7;
    bool known = true;
    // The black background has been sent for this cell, not left to the terminal's erase.
    bool painted = true;
  };
  // A cell erased on this terminal.
  Shown Erased() const { return Shown{' ', 7, true, traits_.erase_paints_background}; }
  // True when the terminal already shows what `want` asks for: a blank looks the same in
  // any foreground.
  static bool Shows(const Shown& shown, std::uint8_t ch, std::uint8_t fg);
  // Whether text goes beyond the DOS screen's 80 x 25 cells on this terminal.
  bool LargerThanScreen() const;
  void Replay(const std::vector<ScreenOp>& ops, std::string& out);
  void EraseAll(std::string& out);
  void EraseTextRows(std::string& out);
  void ScrollTextRows(int times, std::string& out);
  void DrawCells(const Screen& screen, std::string& out);
  // Writes the unchanged cells between the cursor and `col` when that is shorter than
  // moving the cursor; false when it is not possible or not shorter.
  bool BridgeGap(const Screen& screen, int row, int col, std::string& out);
  void PlaceCursor(const Screen& screen, std::string& out);
  void MoveTo(int row, int col, std::string& out);
  void SetColour(int colour, std::string& out);
  void SetBackground(std::string& out);
  void SetCursorVisible(bool visible, std::string& out);
  // Selects the line-drawing or the ASCII character set, where the encoding uses them.
  void SelectCharset(bool line_drawing, std::string& out);
  void PutGlyph(std::uint8_t ch, std::string& out);
  void ForgetTerminalState();
  Shown& ShownAt(int row, int col) { return shown_[(row - 1) * kScreenCols + (col - 1)]; }

  TerminalTraits traits_;
  TerminalCharset charset_;
  TerminalSize terminal_{kScreenRows, kScreenCols};
  std::array<Shown, kScreenRows * kScreenCols> shown_{};
  bool invalid_ = false;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  bool cursor_known_ = false;
  int cursor_visible_ = -1;        // -1 unknown, 0 hidden, 1 shown
  bool attributes_known_ = false;  // attributes reset and the black background sent
  int colour_ = -1;                // foreground last sent, -1 unknown
  int line_drawing_ = -1;          // the character set selected: -1 unknown, 0 ASCII, 1 lines
};

}  // namespace keldomar

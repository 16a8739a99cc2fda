#pragma once
// Turns the screen model into changes of cells for a back end (console/cell_target.h). It
// keeps what the back end shows and hands over only what changed, so that one frame or one
// highlight move stays small whatever the back end makes of it.

#include <array>
#include <cstdint>
#include <vector>

#include "console/cell_target.h"
#include "console/screen.h"
#include "console/terminal_port.h"

namespace keldomar {

class Renderer {
 public:
  // The back end starts with the program's screen blanked (black where its erase paints
  // the background, as `traits` say).
  explicit Renderer(TerminalTraits traits = {});

  // Hands `target` what brings it from what it showed after the last call to what `screen`
  // holds: bulk ops first, then changed known cells, then the cursor position and its
  // visibility (shown in mode 0, hidden in modes 8 and 9). Takes the screen's ops.
  void Render(Screen& screen, CellTarget& target);

  // Readies `target` for a command: cursor at the screen's cursor and shown, the current
  // colour set. Afterwards nothing the back end shows is taken as known.
  void HandOver(Screen& screen, CellTarget& target);

  // The back end lost what it showed (it was resized): the next Render draws every known
  // cell again, after a full erase.
  void Invalidate();

 private:
  struct Shown {
    std::uint8_t ch = ' ';  // code 0 is kept as the blank it shows
    std::uint8_t fg = 7;
    bool known = true;
    // The black background has been drawn for this cell, not left to the terminal's erase.
    bool painted = true;
  };
  // A cell erased on this back end.
  Shown Erased() const { return Shown{' ', 7, true, erase_paints_background_}; }
  // True when the back end already shows `ch` in `fg`: a blank looks the same in any
  // foreground.
  static bool Shows(const Shown& shown, std::uint8_t ch, std::uint8_t fg);
  void Replay(const std::vector<ScreenOp>& ops, CellTarget& target);
  void ScrollShown(int times);
  void DrawCells(const Screen& screen, CellTarget& target);
  void PlaceCursor(const Screen& screen, CellTarget& target);
  Shown& ShownAt(int row, int col) { return shown_[(row - 1) * kScreenCols + (col - 1)]; }

  bool erase_paints_background_;
  std::array<Shown, kScreenRows * kScreenCols> shown_{};
  bool invalid_ = false;
};

}  // namespace keldomar

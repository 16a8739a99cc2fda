#pragma once
// Turns the screen model into escape sequences. It keeps what the terminal shows and sends
// only what changed, so one frame or one highlight move is one small buffer.

#include <array>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace keldomar {

class Renderer {
 public:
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

 private:
  struct Shown {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    bool known = true;
  };
  std::array<Shown, kScreenRows * kScreenCols> shown_{};
  bool invalid_ = false;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  bool cursor_known_ = true;
  int cursor_visible_ = -1;  // -1 unknown, 0 hidden, 1 shown
  int colour_ = -1;          // foreground last sent, -1 unknown
};

}  // namespace keldomar

#include "console/renderer.h"

#include <algorithm>

namespace keldomar {
namespace {

// The ANSI colour that means what each DOS colour number means (DOS 1 is blue, ANSI 1 red).
constexpr int kAnsiForeground[16] = {
    30,  // 0 black
    34,  // 1 blue
    32,  // 2 green
    36,  // 3 cyan
    31,  // 4 red
    35,  // 5 magenta
    33,  // 6 brown: the terminal's (dark) yellow
    37,  // 7 light grey
    90,  // 8 dark grey
    94,  // 9 light blue
    92,  // 10 light green
    96,  // 11 light cyan
    91,  // 12 light red
    95,  // 13 light magenta
    93,  // 14 yellow
    97,  // 15 white
};

// Set every time the attributes are unknown; the background is always named outright as
// black, never left to the terminal's default, so the screen looks the same on any theme.
constexpr std::string_view kResetToBlack = "\x1b[0;40";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";  // home, erase the whole display
// Cursor to the last text cell, then erase from the top of the display up to it: row 25
// stays as it was.
constexpr std::string_view kEraseRows1To24 = "\x1b[24;80H\x1b[1J";
// On a larger terminal, rows 1 to 24 erased whole, then the cells beside row 25 and every
// row below it: only the DOS screen's own row 25 stays.
constexpr std::string_view kEraseWholeRows1To24 = "\x1b[24H\x1b[1J\x1b[2K";
constexpr std::string_view kEraseBesideRow25 = "\x1b[25;81H\x1b[K";
constexpr std::string_view kEraseBelowRow25 = "\x1b[26H\x1b[J";
// A command on a larger terminal scrolls within the DOS screen's 25 rows.
constexpr std::string_view kScreenMargins = "\x1b[1;25r";
constexpr std::string_view kTextRowsMargins = "\x1b[1;24r";  // scroll region rows 1-24
constexpr std::string_view kToRow24 = "\x1b[24H";            // cursor to the region's bottom
constexpr std::string_view kIndex =
    "\x1b"
    "D";                                              // down one row, scrolling there
constexpr std::string_view kResetMargins = "\x1b[r";  // scroll region the whole screen
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kHideCursor = "\x1b[?25l";

constexpr std::uint8_t kBlank = ' ';

// Cursor position: ESC [ row ; col H, the column left out when it is the first.
std::string CursorPosition(int row, int col) {
  std::string move = "\x1b[" + std::to_string(row);
  if (col != 1) move += ";" + std::to_string(col);
  return move + "H";
}

}  // namespace

Renderer::Renderer(TerminalTraits traits) : traits_(traits), charset_(traits.encoding) {
  // EnterSequence erases the screen: on a terminal whose erase leaves its own background,
  // no cell is black yet.
  shown_.fill(Erased());
}

std::string_view Renderer::EnterSequence() {
  // Alternate screen, attributes reset with a black background, erased, cursor home.
  return "\x1b[?1049h\x1b[0;40m\x1b[H\x1b[2J";
}

std::string_view Renderer::LeaveSequence() {
  // Attributes reset, scroll margins reset, ASCII character set, cursor shown, back to the
  // normal screen.
  return "\x1b[0m\x1b[r\x1b(B\x1b[?25h\x1b[?1049l";
}

std::string_view Renderer::CursorQuery() {
  return "\x1b[6n";  // device status report: where is the cursor
}

std::string Renderer::Render(Screen& screen) {
  std::string out;
  const std::vector<ScreenOp> ops = screen.TakeOps();
  if (invalid_) {
    // A full erase covers whatever the ops would have moved or erased.
    invalid_ = false;
    EraseAll(out);
  } else {
    Replay(ops, out);
  }
  DrawCells(screen, out);
  PlaceCursor(screen, out);
  return out;
}

std::string Renderer::HandOver(Screen& screen) {
  // The command gets the DOS screen's rows to scroll, and no more.
  std::string out(terminal_.rows > kScreenRows ? kScreenMargins : kResetMargins);
  cursor_known_ = false;  // setting the margins homes the cursor
  out += Render(screen);
  SelectCharset(false, out);
  // Render leaves the cursor where the model has it; only its look is still to be set.
  cursor_visible_ = -1;
  SetCursorVisible(true, out);
  SetColour(screen.foreground(), out);
  for (Shown& cell : shown_) cell.known = false;
  ForgetTerminalState();
  return out;
}

void Renderer::Invalidate() {
  invalid_ = true;
  ForgetTerminalState();
}

void Renderer::ForgetTerminalState() {
  cursor_known_ = false;
  cursor_visible_ = -1;
  attributes_known_ = false;
  colour_ = -1;
  line_drawing_ = -1;
}

bool Renderer::Shows(const Shown& shown, std::uint8_t ch, std::uint8_t fg) {
  return shown.known && shown.painted && shown.ch == ch && (shown.fg == fg || ch == kBlank);
}

bool Renderer::LargerThanScreen() const {
  return terminal_.rows > kScreenRows || terminal_.cols > kScreenCols;
}

void Renderer::Replay(const std::vector<ScreenOp>& ops, std::string& out) {
  for (std::size_t i = 0; i < ops.size(); ++i) {
    switch (ops[i].kind) {
      case ScreenOp::Kind::kEraseAll:
        EraseAll(out);
        break;
      case ScreenOp::Kind::kEraseTextRows:
        EraseTextRows(out);
        break;
      case ScreenOp::Kind::kScrollTextRows: {
        int times = 1;
        while (i + 1 < ops.size() && ops[i + 1].kind == ScreenOp::Kind::kScrollTextRows) {
          ++times;
          ++i;
        }
        ScrollTextRows(times, out);
        break;
      }
      case ScreenOp::Kind::kForget:
        for (Shown& cell : shown_) cell.known = false;
        break;
    }
  }
}

void Renderer::EraseAll(std::string& out) {
  SetBackground(out);
  out += kClearScreen;
  shown_.fill(Erased());
  cursor_row_ = 1;
  cursor_col_ = 1;
  cursor_known_ = true;
}

void Renderer::EraseTextRows(std::string& out) {
  SetBackground(out);
  if (LargerThanScreen()) {
    out += kEraseWholeRows1To24;
    if (terminal_.cols > kScreenCols) out += kEraseBesideRow25;
    if (terminal_.rows > kScreenRows) out += kEraseBelowRow25;
    cursor_known_ = false;
  } else {
    out += kEraseRows1To24;
    cursor_row_ = kLastTextRow;
    cursor_col_ = kScreenCols;
    cursor_known_ = true;
  }
  std::fill(shown_.begin(), shown_.begin() + kLastTextRow * kScreenCols, Erased());
}

void Renderer::ScrollTextRows(int times, std::string& out) {
  // The terminal scrolls, not the renderer, so that what a command left on screen (cells
  // the renderer does not know) moves up with the rest.
  SetBackground(out);
  out += kTextRowsMargins;
  out += kToRow24;
  for (int i = 0; i < times; ++i) out += kIndex;
  out += kResetMargins;
  cursor_known_ = false;
  const int moved = std::min(times, kLastTextRow) * kScreenCols;
  const auto text_end = shown_.begin() + kLastTextRow * kScreenCols;
  std::move(shown_.begin() + moved, text_end, shown_.begin());
  std::fill(text_end - moved, text_end, Erased());
}

void Renderer::DrawCells(const Screen& screen, std::string& out) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& want = screen.At(row, col);
      if (!want.known) continue;  // a command's output there stays as it is
      const std::uint8_t ch = want.ch == 0 ? kBlank : want.ch;
      Shown& shown = ShownAt(row, col);
      if (Shows(shown, ch, want.fg)) continue;
      if (!BridgeGap(screen, row, col, out)) MoveTo(row, col, out);
      // A blank keeps the colour already set: it shows the same in any.
      if (ch != kBlank || !attributes_known_) SetColour(want.fg, out);
      PutGlyph(ch, out);
      shown = Shown{ch, static_cast<std::uint8_t>(ch == kBlank ? colour_ : want.fg), true, true};
      // After the last column the terminal waits to wrap; the next cell is always placed.
      if (++cursor_col_ > kScreenCols) cursor_known_ = false;
    }
  }
}

bool Renderer::BridgeGap(const Screen& screen, int row, int col, std::string& out) {
  if (!cursor_known_ || cursor_row_ != row || cursor_col_ >= col || !attributes_known_) {
    return false;
  }
  // A few unchanged cells in the colour already set cost fewer bytes written again than a
  // cursor move over them ("Hit any key" is four words, not four moves).
  std::string gap;
  for (int at = cursor_col_; at < col; ++at) {
    const Cell& cell = screen.At(row, at);
    const std::uint8_t ch = cell.ch == 0 ? kBlank : cell.ch;
    if (!cell.known || !ShownAt(row, at).known) return false;
    if (ch != kBlank && cell.fg != colour_) return false;
    const Glyph& glyph = charset_.For(ch);
    if (charset_.uses_line_drawing() && static_cast<int>(glyph.line_drawing) != line_drawing_) {
      return false;
    }
    gap += glyph.bytes;
    if (gap.size() >= CursorPosition(row, col).size()) return false;
  }
  out += gap;
  cursor_col_ = col;
  return true;
}

void Renderer::PlaceCursor(const Screen& screen, std::string& out) {
  int row = screen.row();
  int col = screen.col();
  if (col > kScreenCols) {
    // Column 81 means the next character starts the next row: show the cursor there, as
    // DOS does, unless that would be below the screen.
    if (row < kScreenRows) {
      ++row;
      col = 1;
    } else {
      col = kScreenCols;
    }
  }
  MoveTo(row, col, out);
  SetCursorVisible(screen.mode() == kTextMode, out);
}

void Renderer::MoveTo(int row, int col, std::string& out) {
  if (cursor_known_ && cursor_row_ == row && cursor_col_ == col) return;
  out += CursorPosition(row, col);
  cursor_row_ = row;
  cursor_col_ = col;
  cursor_known_ = true;
}

void Renderer::SetColour(int colour, std::string& out) {
  if (attributes_known_ && colour_ == colour) return;
  if (!attributes_known_) {
    out += kResetToBlack;
    out += ';';
  } else {
    out += "\x1b[";  // select graphic rendition: the foreground only
  }
  out += std::to_string(kAnsiForeground[colour & 15]);
  out += 'm';
  attributes_known_ = true;
  colour_ = colour;
}

void Renderer::SetBackground(std::string& out) {
  if (attributes_known_) return;  // the background is black whenever attributes are known
  out += kResetToBlack;
  out += 'm';
  attributes_known_ = true;
  colour_ = -1;  // the terminal's default foreground, not a DOS colour
}

void Renderer::PutGlyph(std::uint8_t ch, std::string& out) {
  const Glyph& glyph = charset_.For(ch);
  SelectCharset(glyph.line_drawing, out);
  out += glyph.bytes;
}

void Renderer::SelectCharset(bool line_drawing, std::string& out) {
  if (!charset_.uses_line_drawing() || line_drawing_ == static_cast<int>(line_drawing)) return;
  out += line_drawing ? TerminalCharset::kSelectLineDrawing : TerminalCharset::kSelectAscii;
  line_drawing_ = line_drawing;
}

void Renderer::SetCursorVisible(bool visible, std::string& out) {
  if (cursor_visible_ == static_cast<int>(visible)) return;
  out += visible ? kShowCursor : kHideCursor;
  cursor_visible_ = visible;
}

}  // namespace keldomar

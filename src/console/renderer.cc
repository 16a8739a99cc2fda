/*
 * Keeps shown_, a copy of what the back end displays, and sends only the differences between it
 * and the screen. Render first replays the screen's bulk ops on both the back end and shown_, then
 * draws the cells that still differ, and places the cursor last. HandOver and Invalidate mark that
 * copy as no longer reliable, each in its own way.
 */
#include "console/renderer.h"

#include <algorithm>

namespace keldomar {
namespace {

constexpr std::uint8_t kBlank = ' ';

}  // namespace

Renderer::Renderer(TerminalTraits traits)
    : erase_paints_background_(traits.erase_paints_background) {
  // The screen opens erased: where erasing leaves the terminal's own background, no cell
  // is black yet.
  shown_.fill(Erased());
}

// An erased cell whose background was not painted never matches, so even a blank is drawn there
// once to make it black.
bool Renderer::Shows(const Shown& shown, std::uint8_t ch, std::uint8_t fg) {
  return shown.known && shown.painted && shown.ch == ch && (shown.fg == fg || ch == kBlank);
}

void Renderer::Render(Screen& screen, CellTarget& target) {
  // The ops are taken even when a full erase replaces them; otherwise the next Render would replay
  // them over a screen that already includes their effect.
  const std::vector<ScreenOp> ops = screen.TakeOps();
  if (invalid_) {
    // A full erase covers whatever the ops would have moved or erased.
    invalid_ = false;
    target.EraseAll();
    shown_.fill(Erased());
  } else {
    Replay(ops, target);
  }
  DrawCells(screen, target);
  PlaceCursor(screen, target);
}

void Renderer::HandOver(Screen& screen, CellTarget& target) {
  Render(screen, target);
  target.HandOver(screen.foreground());
  // Every cell the screen knows will now differ from shown_, so the next Render draws it again
  // whatever it holds.
  for (Shown& cell : shown_) cell.known = false;
  target.Forget();
}

void Renderer::Invalidate() {
  invalid_ = true;
}

void Renderer::Replay(const std::vector<ScreenOp>& ops, CellTarget& target) {
  for (std::size_t i = 0; i < ops.size(); ++i) {
    switch (ops[i].kind) {
      case ScreenOp::Kind::kEraseAll:
        target.EraseAll();
        shown_.fill(Erased());
        break;
      case ScreenOp::Kind::kEraseTextRows:
        target.EraseTextRows();
        std::fill(shown_.begin(), shown_.begin() + kLastTextRow * kScreenCols, Erased());
        break;
      case ScreenOp::Kind::kScrollTextRows: {
        // A run of scrolls goes out as one call: three in a row become ScrollTextRows(3). Any
        // other op between them ends the run, which keeps the order intact.
        int times = 1;
        while (i + 1 < ops.size() && ops[i + 1].kind == ScreenOp::Kind::kScrollTextRows) {
          ++times;
          ++i;
        }
        target.ScrollTextRows(times);
        ScrollShown(times);
        break;
      }
      case ScreenOp::Kind::kForget:
        for (Shown& cell : shown_) cell.known = false;
        break;
    }
  }
}

void Renderer::ScrollShown(int times) {
  // The cap keeps the iterators inside the text rows: 30 scrolls count as 24, so nothing is moved
  // and all 1920 cells are filled as erased.
  const int moved = std::min(times, kLastTextRow) * kScreenCols;
  const auto text_end = shown_.begin() + kLastTextRow * kScreenCols;
  std::move(shown_.begin() + moved, text_end, shown_.begin());
  std::fill(text_end - moved, text_end, Erased());
}

void Renderer::DrawCells(const Screen& screen, CellTarget& target) {
  for (int row = 1; row <= kScreenRows; ++row) {
    RowView cells;
    std::array<bool, kScreenCols> changed{};
    bool any = false;
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& want = screen.At(row, col);
      const std::uint8_t ch = want.ch == 0 ? kBlank : want.ch;
      // The last value must be read before shown is updated below, so it tells whether the cell's
      // earlier content was known, not just what is about to be drawn.
      cells[col - 1] = CellView{ch, want.fg, want.known && ShownAt(row, col).known};
      if (!want.known) continue;  // a command's output there stays as it is
      Shown& shown = ShownAt(row, col);
      if (Shows(shown, ch, want.fg)) continue;
      changed[col - 1] = true;
      any = true;
      shown = Shown{ch, want.fg, true, true};
    }
    if (any) target.PutRow(row, cells, changed);
  }
}

void Renderer::PlaceCursor(const Screen& screen, CellTarget& target) {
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
  target.SetCursor(row, col, screen.mode() == kTextMode);
}

}  // namespace keldomar

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <memory>
#include <string>

#include "console/escape_cells.h"
#include "console/renderer.h"
#include "support/console_rig.h"

namespace keldomar {
namespace {

// An 80 x 25 terminal emulator that the renderer's bytes are played into.
class Emulator {
 public:
  Emulator() : vt_(vterm_new(kScreenRows, kScreenCols), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(user)->visible_ = value->boolean;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }

  void Feed(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

  VTermScreenCell CellAt(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell;
  }
  char32_t Char(int row, int col) const {
    const char32_t ch = CellAt(row, col).chars[0];
    return ch == 0 ? U' ' : ch;
  }
  // The palette index of the cell's foreground, -1 for the default one.
  int Foreground(int row, int col) const {
    const VTermColor fg = CellAt(row, col).fg;
    return VTERM_COLOR_IS_INDEXED(&fg) ? fg.indexed.idx : -1;
  }
  bool BlackBackground(int row, int col) const {
    const VTermColor bg = CellAt(row, col).bg;
    return VTERM_COLOR_IS_INDEXED(&bg) && bg.indexed.idx == 0;
  }
  std::u32string Row(int row) const {
    std::u32string text;
    for (int col = 1; col <= kScreenCols; ++col) text += Char(row, col);
    while (!text.empty() && text.back() == U' ') text.pop_back();
    return text;
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return VTermPos{pos.row + 1, pos.col + 1};
  }
  bool cursor_visible() const { return visible_; }

 private:
  std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool visible_ = true;
};

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() { term_.Feed(EscapeCells::EnterSequence()); }
  std::string Frame() {
    renderer_.Render(screen_, cells_);
    std::string bytes = cells_.Take();
    term_.Feed(bytes);
    return bytes;
  }
  Screen screen_;
  tests::FakeTerminal port_;
  EscapeCells cells_{port_, TerminalTraits{}};
  Renderer renderer_;
  Emulator term_;
};

TEST_F(RendererTest, CellsColoursAndCursor) {
  screen_.SetMode(9);
  screen_.MoveCursor(2, 3);
  screen_.SetForeground(6);
  screen_.PrintText(std::string("\xC9\xCD\0\xBB", 4));
  screen_.SetForeground(1);
  screen_.PrintText("Az");
  Frame();
  EXPECT_EQ(term_.Row(2), U"  ╔═ ╗Az");
  const struct {
    int col;
    int ansi_index;  // DOS 6 (brown) is ANSI yellow 3, DOS 1 (blue) is ANSI 4
  } colours[] = {{3, 3}, {5, 3}, {6, 3}, {7, 4}, {8, 4}};
  for (const auto& c : colours) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(term_.Foreground(2, c.col), c.ansi_index);
    EXPECT_TRUE(term_.BlackBackground(2, c.col));
  }
  EXPECT_TRUE(term_.BlackBackground(10, 40));  // the blanked screen too
  EXPECT_FALSE(term_.cursor_visible());
  EXPECT_EQ(term_.Cursor().row, 2);
  EXPECT_EQ(term_.Cursor().col, 9);

  screen_.SetMode(0);
  screen_.SetForeground(15);
  screen_.PrintText("x");
  Frame();
  EXPECT_EQ(term_.Row(2), U"");
  EXPECT_EQ(term_.Row(1), U"x");
  EXPECT_EQ(term_.Foreground(1, 1), 15);
  EXPECT_TRUE(term_.cursor_visible());
}

TEST_F(RendererTest, OnlyChangesAreSent) {
  for (int row = 1; row <= 24; ++row) {
    screen_.MoveCursor(row, 1);
    screen_.PrintText(std::string(80, static_cast<char>('A' + row % 26)));
  }
  EXPECT_GT(Frame().size(), 1920u);
  EXPECT_EQ(Frame(), "");  // nothing changed, nothing sent

  // A highlight move: one row back to grey, another one in brown.
  screen_.SetForeground(7);
  screen_.MoveCursor(8, 30);
  screen_.PrintText("  Play the game  ");
  screen_.SetForeground(6);
  screen_.MoveCursor(9, 30);
  screen_.PrintText("  Pick a map     ");
  screen_.MoveCursor(14, 1);
  const std::string bytes = Frame();
  EXPECT_LT(bytes.size(), 60u);
  EXPECT_EQ(term_.Row(9).substr(29, 17), U"  Pick a map     ");
  EXPECT_EQ(term_.Foreground(9, 33), 3);
  EXPECT_EQ(term_.Foreground(8, 33), 7);
  EXPECT_EQ(term_.Cursor().row, 14);

  // Words on a blank row go out as one run, not one cursor move per word.
  screen_.Clear();
  Frame();
  screen_.PrintText("Hit any key to return");
  EXPECT_NE(Frame().find("Hit any key to return"), std::string::npos);
  EXPECT_EQ(term_.Row(1), U"Hit any key to return");
}

TEST_F(RendererTest, EraseOpsAndScrolling) {
  screen_.MoveCursor(1, 1);
  screen_.PrintText("top");
  Frame();
  term_.Feed("\x1b[25;1Hbottom line");  // row 25, as a command may leave it
  screen_.Clear();                      // mode 0: rows 1 to 24 only
  screen_.PrintText("new");
  Frame();
  EXPECT_EQ(term_.Row(1), U"new");
  EXPECT_EQ(term_.Row(25), U"bottom line");

  screen_.MoveCursor(24, 1);
  screen_.PrintLine("last");
  screen_.PrintLine("after");
  Frame();
  EXPECT_EQ(term_.Row(22), U"last");
  EXPECT_EQ(term_.Row(23), U"after");
  EXPECT_EQ(term_.Row(24), U"");
  EXPECT_EQ(term_.Row(25), U"bottom line");

  screen_.SetMode(9);
  Frame();
  EXPECT_EQ(term_.Row(22), U"");
  EXPECT_EQ(term_.Row(25), U"");
}

TEST_F(RendererTest, CommandOutputIsLeftAloneButScrolls) {
  screen_.PrintText("prompt");
  renderer_.HandOver(screen_, cells_);
  const std::string handover = cells_.Take();
  term_.Feed(handover);
  EXPECT_TRUE(term_.cursor_visible());
  EXPECT_EQ(term_.Cursor().col, 7);
  // The command prints two rows of its own, ending on row 25.
  term_.Feed("\r\nfile list\x1b[25;1H");
  screen_.AfterCommand(25, 1);  // rows 1 to 24 scroll, output goes on at row 24
  screen_.PrintText("more");
  Frame();
  // "prompt" scrolled off the top; the command's own row moved up with the rest.
  EXPECT_EQ(term_.Row(1), U"file list");
  EXPECT_EQ(term_.Row(24), U"more");
  EXPECT_EQ(term_.Cursor().row, 24);
  EXPECT_EQ(term_.Cursor().col, 5);

  // An unknown cell is never written, even when the model holds a blank there.
  term_.Feed("\x1b[5;1Hleft by a command");
  screen_.AfterCommand(6, 1);
  screen_.PrintText("x");
  Frame();
  EXPECT_EQ(term_.Row(5), U"left by a command");
  EXPECT_EQ(term_.Row(6), U"x");
}

TEST_F(RendererTest, InvalidateDrawsEverythingAgain) {
  screen_.MoveCursor(3, 5);
  screen_.PrintText("kept");
  Frame();
  term_.Feed("\x1b[2J");  // the terminal lost it
  renderer_.Invalidate();
  Frame();
  EXPECT_EQ(term_.Row(3), U"    kept");
}

TEST_F(RendererTest, PendingWrapShowsTheCursorOnTheNextRow) {
  screen_.MoveCursor(5, 71);
  screen_.PrintText("0123456789");
  ASSERT_EQ(screen_.col(), 81);
  Frame();
  EXPECT_EQ(term_.Row(5).substr(70), U"0123456789");
  EXPECT_EQ(term_.Cursor().row, 6);
  EXPECT_EQ(term_.Cursor().col, 1);
}

TEST(RendererBlanksTest, WhereEraseLeavesItsOwnBackgroundEveryBlankIsSentOnce) {
  const TerminalTraits no_background_erase{TextEncoding::kUtf8, false};
  tests::FakeTerminal port;
  EscapeCells cells(port, no_background_erase);
  Renderer renderer(no_background_erase);
  Screen screen;
  auto blanks_sent = [&] {
    renderer.Render(screen, cells);
    const std::string bytes = cells.Take();
    return std::count(bytes.begin(), bytes.end(), ' ');  // no escape sequence holds one
  };
  EXPECT_EQ(blanks_sent(), kScreenRows * kScreenCols);
  EXPECT_EQ(blanks_sent(), 0);
  screen.Clear();  // mode 0: rows 1 to 24
  EXPECT_EQ(blanks_sent(), kLastTextRow * kScreenCols);
  screen.MoveCursor(24, 1);
  screen.PrintLine("x");  // rows 1 to 24 scroll: the new row 24 comes in unpainted
  EXPECT_EQ(blanks_sent(), kScreenCols);
}

TEST(RendererSequencesTest, LeaveUndoesEnter) {
  EXPECT_EQ(EscapeCells::EnterSequence().substr(0, 8), "\x1b[?1049h");
  const std::string_view leave = EscapeCells::LeaveSequence();
  EXPECT_NE(leave.find("\x1b[0m"), std::string_view::npos);
  EXPECT_NE(leave.find("\x1b[?25h"), std::string_view::npos);
  EXPECT_NE(leave.find("\x1b[r"), std::string_view::npos);
  EXPECT_EQ(leave.substr(leave.size() - 8), "\x1b[?1049l");
}

}  // namespace
}  // namespace keldomar

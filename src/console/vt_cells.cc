/*
 * Replays a stream of terminal output into a grid of character cells with DOS colour attributes.
 * Feed appends to pending_, and Decode consumes it piece by piece, keeping a sequence that was cut
 * short for the next Feed. Text goes through Put and sequences through Escape and Csi, sharing one
 * cursor, one current attribute and the scroll margins. Changes to cells widen dirty_ until
 * TakeDirty hands it over and clears it; cursor queries are likewise counted until taken.
 */
#include "console/vt_cells.h"

#include <algorithm>

#include "console/escape_parsing.h"
#include "dosfs/text_codec.h"

namespace keldomar {
namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than any the renderer sends is noise: it is dropped, not held.
constexpr std::size_t kLongestSequence = 32;

// The DOS colour number that each ANSI colour index means (ANSI 1 is red, DOS 4).
constexpr std::uint16_t kDosColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Rows and columns count from 0 and both margins are inclusive, so with 25 rows margin_bottom_
// starts at 24.
VtCells::VtCells(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      cells_(static_cast<std::size_t>(rows * cols)),
      margin_bottom_(rows - 1) {}

void VtCells::Feed(std::string_view bytes) {
  pending_.append(bytes);
  Decode();
}

// Takes at most as many cells as the grid holds; with fewer given, the remaining cells stay as
// they were. Clearing dirty_ last means TakeDirty reports only what changes after the load.
void VtCells::Load(const std::vector<ConsoleCell>& cells, int cursor_row, int cursor_col) {
  const std::size_t count = std::min(cells.size(), cells_.size());
  std::copy(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count), cells_.begin());
  MoveTo(cursor_row, cursor_col);
  dirty_.reset();
}

std::optional<DirtyRows> VtCells::TakeDirty() {
  std::optional<DirtyRows> dirty = dirty_;
  dirty_.reset();
  return dirty;
}

int VtCells::TakeCursorQueries() {
  const int queries = queries_;
  queries_ = 0;
  return queries;
}

void VtCells::Decode() {
  while (!pending_.empty()) {
    const auto lead = static_cast<unsigned char>(pending_[0]);
    std::size_t used = 1;
    if (lead == kEsc) {
      used = Escape();
    } else if (lead >= 0x80) {
      used = Utf8();
    } else if (lead < 0x20 || lead == 0x7F) {
      Control(pending_[0]);
    } else {
      Put(lead);
    }
    // A result of 0 means the sequence is still incomplete.
    if (used == 0) {
      if (pending_.size() <= kLongestSequence) return;  // the rest comes with the next write
      used = 1;
    }
    // Erased only after the handlers return, since Csi works on a view into pending_.
    pending_.erase(0, used);
  }
}

std::size_t VtCells::Utf8() {
  const dosfs::Utf8Char decoded = dosfs::DecodeUtf8(pending_);
  if (decoded.state == dosfs::Utf8Char::State::kPartial) return 0;
  if (decoded.state == dosfs::Utf8Char::State::kInvalid) return decoded.size;
  // Code page 437 lies wholly in the 16-bit range; anything beyond shows as a blank.
  Put(decoded.ch <= 0xFFFF ? static_cast<char16_t>(decoded.ch) : u' ');
  return decoded.size;
}

std::size_t VtCells::Escape() {
  if (pending_.size() < 2) return 0;
  const char kind = pending_[1];
  if (kind == 'D') {
    Index();
    return 2;
  }
  if (kind != '[') return 2;  // no other escape is the renderer's
  for (std::size_t i = 2; i < pending_.size(); ++i) {
    const char ch = pending_[i];
    // Bytes 0x40 to 0x7E end a CSI sequence; all before them are parameters.
    if (ch >= 0x40 && ch <= 0x7E) {
      Csi(std::string_view(pending_).substr(2, i - 2), ch);
      return i + 1;
    }
  }
  return 0;
}

void VtCells::Control(char ch) {
  switch (ch) {
    case '\r':
      col_ = 0;
      wrap_pending_ = false;
      break;
    case '\n':
      Index();
      break;
    case '\b':
      if (col_ > 0) --col_;
      wrap_pending_ = false;
      break;
    default:
      break;  // the renderer sends no other control code
  }
}

void VtCells::Csi(std::string_view params, char final) {
  const bool is_private = !params.empty() && params[0] == '?';
  // n[0] is read unchecked below, so CsiNumbers has to give at least one number even for empty
  // parameters.
  const std::vector<int> n = CsiNumbers(is_private ? params.substr(1) : params);
  if (is_private) {
    // Cursor shown or hidden; the alternate screen (1049) is the terminal's own business.
    if (n[0] == 25 && (final == 'h' || final == 'l')) cursor_visible_ = final == 'h';
    return;
  }
  const auto first = [&](int fallback) { return n[0] == 0 ? fallback : n[0]; };
  switch (final) {
    case 'H':
    case 'f':
      // Positions arrive counted from 1, with 0 or nothing meaning 1: "5;10H" moves to row 4,
      // column 9.
      MoveTo(first(1) - 1, (n.size() > 1 && n[1] != 0 ? n[1] : 1) - 1);
      break;
    case 'J': {
      const int here = row_ * cols_ + col_;
      if (n[0] == 0) Erase(here, rows_ * cols_);
      // The cell under the cursor is erased too, hence the + 1.
      if (n[0] == 1) Erase(0, here + 1);
      if (n[0] == 2) Erase(0, rows_ * cols_);
      break;
    }
    case 'K': {
      const int start = row_ * cols_;
      if (n[0] == 0) Erase(start + col_, start + cols_);
      if (n[0] == 1) Erase(start, start + col_ + 1);
      if (n[0] == 2) Erase(start, start + cols_);
      break;
    }
    case 'm':
      Graphics(params);
      break;
    case 'r': {
      const int top = first(1) - 1;
      const int bottom = (n.size() > 1 && n[1] != 0 ? n[1] : rows_) - 1;
      // Margins that don't fit leave the old region in force.
      if (top < bottom && bottom < rows_) {
        margin_top_ = top;
        margin_bottom_ = bottom;
      } else if (params.empty()) {
        margin_top_ = 0;
        margin_bottom_ = rows_ - 1;
      }
      MoveTo(0, 0);  // setting the margins homes the cursor
      break;
    }
    case 'n':
      if (n[0] == 6) ++queries_;
      break;
    default:
      break;
  }
}

void VtCells::Graphics(std::string_view params) {
  for (int number : CsiNumbers(params)) {
    if (number == 0) {
      attributes_ = kDefaultAttributes;
    } else if (number >= 30 && number <= 37) {
      // Replaces the low four bits only: 31 turns 0x1F into 0x14.
      attributes_ = (attributes_ & 0xF0) | kDosColour[number - 30];
    } else if (number >= 90 && number <= 97) {
      // Bit 8 makes the colour bright: 94 gives 1 | 8 = 9.
      attributes_ = (attributes_ & 0xF0) | (kDosColour[number - 90] | 8);
    } else if (number == 39) {
      attributes_ = (attributes_ & 0xF0) | kDefaultAttributes;
    } else if (number >= 40 && number <= 47) {
      attributes_ = (attributes_ & 0x0F) | (kDosColour[number - 40] << 4);
    } else if (number == 49) {
      attributes_ &= 0x0F;
    }
  }
}

// Filling the last column leaves the cursor there and only notes the wrap. At 80 columns the 80th
// character doesn't scroll the screen; the 81st first moves to column 0 of the next row.
void VtCells::Put(char16_t ch) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    col_ = 0;
    Index();
  }
  cells_[row_ * cols_ + col_] = ConsoleCell{ch, attributes_};
  Touch(row_, row_);
  if (col_ + 1 < cols_) {
    ++col_;
  } else {
    wrap_pending_ = true;
  }
}

void VtCells::Index() {
  wrap_pending_ = false;
  if (row_ != margin_bottom_) {
    // Below the region, the screen's last row stays put and nothing scrolls.
    if (row_ + 1 < rows_) ++row_;
    return;
  }
  // Down from the region's last row: the region moves up one row, blank below.
  const auto begin = cells_.begin() + margin_top_ * cols_;
  const auto end = cells_.begin() + (margin_bottom_ + 1) * cols_;
  // Moving forward is right for this overlap, as the target lies before the source.
  std::move(begin + cols_, end, begin);
  std::fill(end - cols_, end, ConsoleCell{u' ', attributes_});
  Touch(margin_top_, margin_bottom_);
}

// The range is half-open. At 80 columns, cells 85 to 160 touch row 1 only: (160 - 1) / 80 = 1.
void VtCells::Erase(int from, int to) {
  from = std::clamp(from, 0, rows_ * cols_);
  to = std::clamp(to, from, rows_ * cols_);
  if (from == to) return;
  std::fill(cells_.begin() + from, cells_.begin() + to, ConsoleCell{u' ', attributes_});
  Touch(from / cols_, (to - 1) / cols_);
}

void VtCells::Touch(int top, int bottom) {
  if (!dirty_) {
    dirty_ = DirtyRows{top, bottom};
    return;
  }
  dirty_->top = std::min(dirty_->top, top);
  dirty_->bottom = std::max(dirty_->bottom, bottom);
}

// Clamping here keeps the cell index in Put within the grid.
void VtCells::MoveTo(int row, int col) {
  row_ = std::clamp(row, 0, rows_ - 1);
  col_ = std::clamp(col, 0, cols_ - 1);
  wrap_pending_ = false;
}

}  // namespace keldomar

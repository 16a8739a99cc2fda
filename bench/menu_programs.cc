/*
 * Builds the command lines that give the compared menus the same item texts, and works out the
 * fewest bytes a highlight move needs. Both draw on tests::kMenuItemTexts: ItemTexts strips the
 * leading blanks for the peers' arguments, while LeastRowBytes counts them to place the cursor.
 */
#include "menu_programs.h"

#include "support/menu_screen.h"

namespace keldomar::bench {
namespace {

constexpr std::string_view kDialogTitle = "MAIN MENU";
// Box height and width and the menu's own height: seven rows, so that no item scrolls.
const std::vector<std::string> kBoxSize = {"16", "66", "7"};
constexpr std::size_t kColourBytes = 5;  // ESC [ 3 n m: one foreground colour

std::vector<std::string> PeerArgv(const std::string& program) {
  std::vector<std::string> argv = {program, "--menu", std::string(kDialogTitle)};
  // The sizes must precede the tag and text pairs, which run to the end of the arguments.
  argv.insert(argv.end(), kBoxSize.begin(), kBoxSize.end());
  int tag = 1;
  for (std::string_view text : ItemTexts()) {
    argv.push_back(std::to_string(tag++));
    argv.emplace_back(text);
  }
  return argv;
}

std::size_t LeastRowBytes(int item) {
  // Items count from 1; 0 would index before the table.
  const std::string_view text = tests::kMenuItemTexts[item - 1];
  const std::size_t lead = text.find_first_not_of(' ');
  const int row = tests::kFirstItemRow + item - 1;
  const int col = 2 + static_cast<int>(lead);
  const std::string move = "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
  // With row 9, column 4 and ten visible characters: 6 + 5 + 10 = 21 bytes.
  return move.size() + kColourBytes + (text.size() - lead);
}

}  // namespace

const std::vector<std::string_view>& ItemTexts() {
  static const std::vector<std::string_view> texts = [] {
    std::vector<std::string_view> out;
    for (std::string_view text : tests::kMenuItemTexts) {
      // An all-blank text would make substr throw.
      out.push_back(text.substr(text.find_first_not_of(' ')));
    }
    return out;
  }();
  return texts;
}

std::vector<MenuProgram> MenuPrograms(const std::string& keldomar_bin) {
  return {
      {"keldomar", {keldomar_bin}, "keldomar"},
      {"dialog", PeerArgv("dialog"), "dialog"},
      {"whiptail", PeerArgv("whiptail"), "whiptail"},
  };
}

std::size_t LeastMoveBytes(int from, int to) {
  return LeastRowBytes(from) + LeastRowBytes(to);
}

}  // namespace keldomar::bench

#pragma once
// The menus measured side by side: keldomar and two menu programs people know, each showing
// the same seven items, and the least output a highlight move can take.

#include <string>
#include <string_view>
#include <vector>

namespace keldomar::bench {

struct MenuProgram {
  std::string name;               // as the table heads its column
  std::vector<std::string> argv;  // argv[0] a path or a name looked up in PATH
  std::string comm;               // the process's command name, to find it in /proc
};

// keldomar from `keldomar_bin`, then `dialog --menu` and `whiptail --menu` with its items.
std::vector<MenuProgram> MenuPrograms(const std::string& keldomar_bin);

// The seven item texts without their leading blanks: what every program shows.
const std::vector<std::string_view>& ItemTexts();

// The fewest bytes that redraw keldomar's items `from` and `to` (1-7) in their new colours:
// for each row a cursor move to its first visible character, one foreground colour and the
// visible text.
std::size_t LeastMoveBytes(int from, int to);

}  // namespace keldomar::bench

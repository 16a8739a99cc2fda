#pragma once
// The seven-item main menu inside the title frame, and the table that ties each item to
// its action.

#include <array>
#include <string_view>

#include "console/console.h"

namespace keldomar {

struct MenuItem {
  int row;
  std::string_view text;
  void (*action)(Console&);
};

inline constexpr int kMenuItemCount = 7;
extern const std::array<MenuItem, kMenuItemCount> kMenuItems;

// Rewrites the seven rows, item `selection` (1 to 7) highlighted.
void DrawMenuItems(Console& console, int selection);

// Lets the player move the highlight and returns the item chosen with Enter, 1 to 7.
int RunMainMenu(Console& console);

}  // namespace keldomar

#pragma once
// Menu item 6: the help page.

#include "console/console.h"

namespace keldomar {

void ShowHelp(Console& console);

}  // namespace keldomar

#pragma once
// Menu item 3: the game without the patch, with or without a map.

#include "console/console.h"

namespace keldomar {

void LaunchPlain(Console& console);

}  // namespace keldomar

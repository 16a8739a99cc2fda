#pragma once
// Menu items 1 and 2: the game with the patch's art and CON file, without or with a map.

#include "console/console.h"

namespace keldomar {

void LaunchPatched(Console& console);
void SelectMapAndLaunch(Console& console);

}  // namespace keldomar

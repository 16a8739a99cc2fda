#pragma once
// Menu item 5: copies of the three art files that the patch overwrites.

#include "console/console.h"

namespace keldomar {

void BackupArt(Console& console);

}  // namespace keldomar

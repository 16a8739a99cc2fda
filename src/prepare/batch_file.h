#pragma once
// Menu item 4: RUNIT.BAT, which repeats a patched launch from the command prompt.

#include "console/console.h"

namespace keldomar {

void MakeBatchFile(Console& console);

}  // namespace keldomar

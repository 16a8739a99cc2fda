#pragma once
// Menu item 7: asks once whether to leave; a yes ends the program.

#include "console/console.h"

namespace keldomar {

void ConfirmExit(Console& console);

}  // namespace keldomar

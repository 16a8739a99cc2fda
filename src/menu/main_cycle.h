#pragma once
// Start-up and the endless cycle of frame, menu, action and clearing.

#include "console/console.h"

namespace keldomar {

// Clears the screen, switches to mode 9 and runs the cycle; returns only by exception.
[[noreturn]] void StartUp(Console& console);
[[noreturn]] void MainCycle(Console& console);

}  // namespace keldomar

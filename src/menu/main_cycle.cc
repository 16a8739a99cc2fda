/*
 * Sets up the screen once and then repeats draw, choose, act and clear with no way out of the loop
 * but an exception.
 */
#include "menu/main_cycle.h"

#include "menu/main_menu.h"
#include "menu/title_frame.h"

namespace keldomar {

void StartUp(Console& console) {
  console.ClearScreen();
  console.SetDisplayMode(9);
  MainCycle(console);
}

void MainCycle(Console& console) {
  for (;;) {
    DrawTitleFrame(console);
    const int item = RunMainMenu(console);
    kMenuItems[item - 1].action(console);
    console.ClearScreen();
  }
}

}  // namespace keldomar

/*
 * Ties menu rows to actions in one table and lets the keyboard move a highlight over it.
 * RunMainMenu keeps the selection as a number from 1 to 7 and redraws through DrawMenuItems after
 * each key until Enter returns it. It runs no action itself: the caller looks up the table at the
 * number less one.
 */
#include "menu/main_menu.h"

#include "info/exit_confirmation.h"
#include "info/help_page.h"
#include "launch/patched_launch.h"
#include "launch/plain_launch.h"
#include "prepare/art_backup.h"
#include "prepare/batch_file.h"

namespace keldomar {
namespace {

constexpr int kItemColumn = 2;
constexpr int kHighlightColour = 6;
constexpr int kItemColour = 7;

// Key codes: the last character of a key string, so the Up arrow (0, 72) and "H" are the
// same key here, as are the Down arrow (0, 80) and "P".
constexpr unsigned char kUpCode = 72;
constexpr unsigned char kDownCode = 80;
constexpr unsigned char kEnterCode = 13;

}  // namespace

// The position in the table is the item number less one, so reordering entries renumbers the
// items.
const std::array<MenuItem, kMenuItemCount> kMenuItems = {{
    {7, "                        Launch KELDOMAR without MAP", LaunchPatched},
    {8, "                          Select MAP file to use", SelectMapAndLaunch},
    {9, "                       Launch without using KELDOMAR", LaunchPlain},
    {10, "                   Create batch file to launch from later", MakeBatchFile},
    {11, "                             Backup ART files", BackupArt},
    {12, "                                 See help", ShowHelp},
    {13, "                                   EXIT", ConfirmExit},
}};

void DrawMenuItems(Console& console, int selection) {
  for (int item = 1; item <= kMenuItemCount; ++item) {
    const MenuItem& entry = kMenuItems[item - 1];
    console.MoveCursor(entry.row, kItemColumn);
    console.SetForeground(item == selection ? kHighlightColour : kItemColour);
    console.PrintLine(entry.text);
  }
}

int RunMainMenu(Console& console) {
  int selection = 1;
  DrawMenuItems(console, selection);
  for (;;) {
    const std::string key = console.WaitKey();
    // back() needs a non-empty string, so WaitKey must have returned at least one character.
    const unsigned char code = static_cast<unsigned char>(key.back());
    if (code == kUpCode) {
      // The highlight wraps: Up from item 1 goes to 7, and Down from 7 goes to 1.
      selection = selection == 1 ? kMenuItemCount : selection - 1;
    } else if (code == kDownCode) {
      selection = selection == kMenuItemCount ? 1 : selection + 1;
    }
    DrawMenuItems(console, selection);
    if (code == kEnterCode) return selection;
  }
}

}  // namespace keldomar

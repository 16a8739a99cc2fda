#pragma once
// What the title frame and the main menu look like on the terminal, written down here
// independently of the program, and the keys that drive them. Shared by the end-to-end
// tests that go through the menu.

#include <array>
#include <string>
#include <string_view>

#include "support/pty_session.h"

namespace keldomar::tests {

// Keys as a terminal sends them.
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kUpSs3 = "\x1bOA";  // application cursor key form
inline constexpr std::string_view kDownSs3 = "\x1bOB";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kCtrlC = "\x03";

inline constexpr int kMenuItems = 7;
inline constexpr int kFirstItemRow = 7;
// The items' texts as printed from column 2, leading spaces included.
extern const std::array<std::string_view, kMenuItems> kMenuItemTexts;
inline constexpr std::string_view kTitleText = "                              KELDOMAR PATCH ";
inline constexpr std::string_view kBannerText =
    "*********************************MAIN MENU*********************************";
inline constexpr std::string_view kExitPrompt = "Are you sure you want to exit (Y/N)? ";

// The text of row 1 to 25 of the frame and menu as the terminal shows it (borders, title,
// banner, items; the credit row holds only its borders). Independent of the highlight.
std::string ExpectedMenuRow(int row);

// The highlighted item: the one item whose text is drawn in DOS colour 6 while the others
// are in colour 7. 0 when the rows do not look like that.
int HighlightedItem(const PtySession& session);

// Waits until the complete frame and menu stand with `item` highlighted and the cursor at
// row 14, column 1, where the menu leaves it.
bool WaitForMenu(PtySession& session, int item = 1, Deadline deadline = kDefaultDeadline);

// Checks the frame and menu cell by cell and colour by colour: characters, the author
// credit's place, DOS colours 7 (borders, banner, items), 2 (title), 4 (credit) and 6
// (the highlighted item), an explicitly black background over the whole 80 x 25 screen,
// and rows 23 to 25 and columns 78 to 80 empty. The cursor is the caller's to check: it
// shows in mode 0 only.
void ExpectFrameAndMenu(const PtySession& session, int highlighted = 1);

// Waits until the exit question stands at row 12, column 22, the cursor after it.
bool WaitForExitPrompt(PtySession& session, Deadline deadline = kDefaultDeadline);

// Checks everything an ending must give back: the terminal settings as found, the cursor
// shown, the colours reset, the alternate screen left.
void ExpectTerminalRestored(const PtySession& session);

}  // namespace keldomar::tests

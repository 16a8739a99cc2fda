#pragma once
// The extended keys of the PC keyboard: each row is a sequence a terminal sends and the
// scan code DOS gives for it, as the second byte of the key after a 0. The key decoder
// reads terminals' sequences through it; a Windows console's key records, which carry the
// scan code already, are checked against it.

#include <optional>
#include <string>
#include <string_view>

namespace keldomar {

struct KeySequence {
  std::string_view sequence;
  int scan;
};

// Sequences in the form the decoder matches them: ESC O x (SS3) is written ESC [ x, and
// modifier parameters (ESC [ 1 ; 5 A) are left out, so that Ctrl-Up is Up.
inline constexpr KeySequence kKeyTable[] = {
    // Cursor keys, and Home/End as xterm sends them.
    {"\x1b[A", 72},  // Up
    {"\x1b[B", 80},  // Down
    {"\x1b[C", 77},  // Right
    {"\x1b[D", 75},  // Left
    {"\x1b[H", 71},  // Home
    {"\x1b[F", 79},  // End
    // F1-F4 as SS3, as most terminals send them (some send them as CSI too).
    {"\x1b[P", 59},  // F1
    {"\x1b[Q", 60},  // F2
    {"\x1b[R", 61},  // F3
    {"\x1b[S", 62},  // F4
    // The editing keypad as VT220s, VTE and the linux console send it; 1/4 and 7/8 are
    // Home/End of the ones that do not send H and F.
    {"\x1b[1~", 71},  // Home
    {"\x1b[7~", 71},  // Home
    {"\x1b[4~", 79},  // End
    {"\x1b[8~", 79},  // End
    {"\x1b[2~", 82},  // Ins
    {"\x1b[3~", 83},  // Del
    {"\x1b[5~", 73},  // PgUp
    {"\x1b[6~", 81},  // PgDn
    // Function keys as VT220s number them: 16 is skipped.
    {"\x1b[11~", 59},  // F1
    {"\x1b[12~", 60},  // F2
    {"\x1b[13~", 61},  // F3
    {"\x1b[14~", 62},  // F4
    {"\x1b[15~", 63},  // F5
    {"\x1b[17~", 64},  // F6
    {"\x1b[18~", 65},  // F7
    {"\x1b[19~", 66},  // F8
    {"\x1b[20~", 67},  // F9
    {"\x1b[21~", 68},  // F10
    // The linux console's F1-F5.
    {"\x1b[[A", 59},  // F1
    {"\x1b[[B", 60},  // F2
    {"\x1b[[C", 61},  // F3
    {"\x1b[[D", 62},  // F4
    {"\x1b[[E", 63},  // F5
};

// The scan code of the key `sequence` (in the table's form) stands for, if it is one.
std::optional<int> ScanOfSequence(std::string_view sequence);

// The DOS key string of the extended key with scan code `scan` (0, then the scan code), or
// nothing when no row of the table has that scan code.
std::optional<std::string> ExtendedKey(int scan);

}  // namespace keldomar

#include "console/key_event_bytes.h"

#include <string_view>

#include "dosfs/text_codec.h"

namespace keldomar {
namespace {

// The sequence a terminal sends for each extended key, by PC scan code.
std::string_view ExtendedKeySequence(int scan) {
  switch (scan) {
    case 72:
      return "\x1b[A";  // Up
    case 80:
      return "\x1b[B";  // Down
    case 77:
      return "\x1b[C";  // Right
    case 75:
      return "\x1b[D";  // Left
    case 71:
      return "\x1b[H";  // Home
    case 79:
      return "\x1b[F";  // End
    case 73:
      return "\x1b[5~";  // PgUp
    case 81:
      return "\x1b[6~";  // PgDn
    case 82:
      return "\x1b[2~";  // Ins
    case 83:
      return "\x1b[3~";  // Del
    case 59:
      return "\x1bOP";  // F1
    case 60:
      return "\x1bOQ";  // F2
    case 61:
      return "\x1bOR";  // F3
    case 62:
      return "\x1bOS";  // F4
    case 63:
      return "\x1b[15~";  // F5
    case 64:
      return "\x1b[17~";  // F6
    case 65:
      return "\x1b[18~";  // F7
    case 66:
      return "\x1b[19~";  // F8
    case 67:
      return "\x1b[20~";  // F9
    case 68:
      return "\x1b[21~";  // F10
    default:
      return "";
  }
}

}  // namespace

std::string KeyEventBytes(char16_t ch, int scan) {
  if (ch == 0) return std::string(ExtendedKeySequence(scan));
  // Code page 437 has nothing outside the 16-bit range, so half a surrogate pair is dropped.
  if (ch >= 0xD800 && ch <= 0xDFFF) return "";
  std::string bytes;
  dosfs::AppendUtf8(bytes, ch);
  return bytes;
}

}  // namespace keldomar

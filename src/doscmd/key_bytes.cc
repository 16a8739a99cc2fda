#include "doscmd/key_bytes.h"

#include <algorithm>
#include <cstdint>

#include "dosfs/text_codec.h"

namespace doscmd {
namespace {

constexpr char kEscape = '\x1b';

bool EscapeSequenceComplete(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const char kind = bytes[1];
  if (kind == 'O') return bytes.size() >= 3;  // SS3: one final byte
  if (kind != '[') return true;               // Alt plus a key
  if (bytes.size() < 3) return false;
  const unsigned char last = static_cast<unsigned char>(bytes.back());
  return last >= 0x40 && last <= 0x7e;  // CSI ends with its final byte
}

}  // namespace

bool KeyComplete(std::string_view bytes) {
  if (bytes.empty()) return false;
  if (bytes[0] == kEscape) return EscapeSequenceComplete(bytes);
  // A byte that starts no character is a key of its own.
  return bytes.size() >=
         std::max<std::size_t>(1, dosfs::Utf8Length(static_cast<std::uint8_t>(bytes[0])));
}

bool IsCursorReport(std::string_view key) {
  if (key.size() < 6 || !key.starts_with("\x1b[") || !key.ends_with('R')) return false;
  const std::string_view numbers = key.substr(2, key.size() - 3);
  const std::size_t semicolon = numbers.find(';');
  if (semicolon == 0 || semicolon == std::string_view::npos || semicolon + 1 == numbers.size()) {
    return false;
  }
  return std::all_of(numbers.begin(), numbers.end(),
                     [](char ch) { return ch == ';' || (ch >= '0' && ch <= '9'); }) &&
         numbers.find(';', semicolon + 1) == std::string_view::npos;
}

}  // namespace doscmd

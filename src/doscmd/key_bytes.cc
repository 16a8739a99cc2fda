#include "doscmd/key_bytes.h"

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

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  if (lead >= 0xe0) return lead <= 0xef ? 3 : 1;
  if (lead >= 0xc2) return 2;
  return 1;
}

}  // namespace

bool KeyComplete(std::string_view bytes) {
  if (bytes.empty()) return false;
  if (bytes[0] == kEscape) return EscapeSequenceComplete(bytes);
  return bytes.size() >= Utf8Length(static_cast<unsigned char>(bytes[0]));
}

}  // namespace doscmd

#include "dosfs/host_encoding.h"

#include <string>

namespace dosfs {
namespace {

// The character set name in lower case without '-' or '_': "UTF-8", "utf8" and "UTF_8"
// are all "utf8".
std::string Folded(std::string_view name) {
  std::string folded;
  for (char ch : name) {
    if (ch == '-' || ch == '_') continue;
    folded += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  return folded;
}

}  // namespace

TextEncoding EncodingForCodeset(std::string_view codeset) {
  const std::string name = Folded(codeset);
  if (name == "utf8") return TextEncoding::kUtf8;
  if (name == "iso88591" || name == "latin1") return TextEncoding::kLatin1;
  return TextEncoding::kAscii;
}

}  // namespace dosfs

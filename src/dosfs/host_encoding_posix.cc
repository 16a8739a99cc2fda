#include <langinfo.h>

#include <clocale>
#include <cstdlib>

#include "dosfs/host_encoding.h"

namespace dosfs {
namespace {

// The locale named for character handling: LC_ALL, LC_CTYPE, then LANG, the first set.
std::string_view LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace

TextEncoding LocaleEncoding() {
  const std::string_view name = LocaleName();
  if (name.empty() || name == "C" || name == "POSIX") return TextEncoding::kAscii;
  // Most names carry their character set ("en_US.UTF-8"): it is what the locale reports,
  // known without loading the locale, and it holds even where the locale is not installed.
  if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
    return EncodingForCodeset(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  }
  // A name without one ("en_US", "de_DE@euro") has its locale's own: the locale is only
  // looked at, and the program goes on in the C locale.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return TextEncoding::kAscii;
  const TextEncoding encoding = EncodingForCodeset(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, "C");
  return encoding;
}

}  // namespace dosfs

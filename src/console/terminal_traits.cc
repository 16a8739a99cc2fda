#include "console/terminal_traits.h"

#include <algorithm>
#include <array>
#include <string>

namespace keldomar {
namespace {

// Terminal families whose erase uses the background in force ("bce" in their terminfo
// entries). GNU screen ("screen", "screen-256color") does not, unless told to.
constexpr std::array<std::string_view, 10> kBackgroundErasing = {
    "xterm", "tmux", "rxvt", "linux", "vte", "gnome", "konsole", "alacritty", "kitty", "foot",
};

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

bool ErasePaintsBackground(std::string_view term) {
  return std::any_of(kBackgroundErasing.begin(), kBackgroundErasing.end(),
                     [term](std::string_view family) {
                       return term.substr(0, family.size()) == family &&
                              (term.size() == family.size() || term[family.size()] == '-');
                     });
}

}  // namespace keldomar

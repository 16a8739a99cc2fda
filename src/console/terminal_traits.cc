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

}  // namespace

bool ErasePaintsBackground(std::string_view term) {
  return std::any_of(kBackgroundErasing.begin(), kBackgroundErasing.end(),
                     [term](std::string_view family) {
                       return term.substr(0, family.size()) == family &&
                              (term.size() == family.size() || term[family.size()] == '-');
                     });
}

}  // namespace keldomar

#pragma once
// How DOS compares names: ASCII letters without regard to case, every other byte as it is.
// The same whatever the host's locale, so that a name finds the same file everywhere.

#include <string>
#include <string_view>

namespace dosfs {

// `ch` as DOS stores it in a name: a to z become A to Z.
constexpr char FoldChar(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// `name` with every character folded: the form two names are compared or sorted by.
std::string FoldName(std::string_view name);

// True when two names are the same to DOS.
bool SameName(std::string_view a, std::string_view b);

}  // namespace dosfs

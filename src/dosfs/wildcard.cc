#include "dosfs/wildcard.h"

#include <vector>

#include "dosfs/name_folding.h"

namespace dosfs {
namespace {

struct Parts {
  std::string_view base;
  std::string_view extension;
};

Parts Split(std::string_view text) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return {text, {}};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

// Table over (pattern position, text position), so that no pattern, however many stars it
// holds, takes more than length times length steps.
bool MatchPart(std::string_view pattern, std::string_view text) {
  const std::size_t m = pattern.size();
  const std::size_t n = text.size();
  // rest[j] is true when pattern[i..] matches text[j..], for the current i, walking i down.
  std::vector<char> rest(n + 1, 0);
  rest[n] = 1;
  for (std::size_t i = m; i-- > 0;) {
    std::vector<char> here(n + 1, 0);
    const char p = pattern[i];
    for (std::size_t j = n + 1; j-- > 0;) {
      if (p == '*') {
        here[j] = rest[j] || (j < n && here[j + 1]);
      } else if (p == '?') {
        here[j] = j < n ? rest[j + 1] : rest[j];
      } else {
        here[j] = j < n && FoldChar(p) == FoldChar(text[j]) && rest[j + 1];
      }
    }
    rest.swap(here);
  }
  return rest[0] != 0;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const Parts p = Split(pattern);
  const Parts n = Split(name);
  return MatchPart(p.base, n.base) && MatchPart(p.extension, n.extension);
}

}  // namespace dosfs

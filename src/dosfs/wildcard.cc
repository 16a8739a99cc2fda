#include "dosfs/wildcard.h"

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

// One pass with a return to the last star on a mismatch, which lets that star take one
// character more: at most pattern length times text length steps however many stars there
// are, and no allocation, as a listing matches every name of the folder.
bool MatchPart(std::string_view pattern, std::string_view text) {
  constexpr std::size_t kNoStar = std::string_view::npos;
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = kNoStar;
  std::size_t star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // A last star takes the rest, as it does in `*.MAP`: no need to walk it.
      if (p + 1 == pattern.size()) return true;
      star = p++;
      star_text = t;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldChar(pattern[p]) == FoldChar(text[t]))) {
      ++p;
      ++t;
    } else if (star != kNoStar) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  // At the end of the text a star matches nothing, and so does a question mark.
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

}  // namespace

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const Parts p = Split(pattern);
  const Parts n = Split(name);
  return MatchPart(p.base, n.base) && MatchPart(p.extension, n.extension);
}

}  // namespace dosfs

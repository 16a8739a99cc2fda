/*
 * Compares and folds names byte by byte through FoldChar, so names of different lengths never
 * match and bytes above 127 must be identical.
 */
#include "dosfs/name_folding.h"

#include <algorithm>

namespace dosfs {

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& ch : folded) ch = FoldChar(ch);
  return folded;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldChar(x) == FoldChar(y);
         });
}

}  // namespace dosfs

/*
 * Searches kKeyTable from either side: a terminal sequence gives its scan code, and a scan code
 * gives the two-byte DOS key string.
 */
#include "console/key_table.h"

namespace keldomar {

std::optional<int> ScanOfSequence(std::string_view sequence) {
  for (const KeySequence& row : kKeyTable) {
    if (row.sequence == sequence) return row.scan;
  }
  return std::nullopt;
}

std::optional<std::string> ExtendedKey(int scan) {
  for (const KeySequence& row : kKeyTable) {
    if (row.scan == scan) return std::string{'\0', static_cast<char>(scan)};
  }
  return std::nullopt;
}

}  // namespace keldomar

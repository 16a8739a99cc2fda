#pragma once
// The art backup's command lines, and the file names inside our own copy lines.

#include <array>
#include <string_view>

#include "launch/command_lines.h"

namespace keldomar {

// The three art files to their backups, always whole and in this order. The backup names
// begin with "tilkes", not "tiles".
inline constexpr std::array<std::string_view, 3> BackupArtCommands = {
    "copy tiles000.art tilkes000.bak",
    "copy tiles006.art tilkes006.bak",
    "copy tiles009.art tilkes009.bak",
};

struct CopyNames {
  std::string_view source;
  std::string_view target;
};

// The two names of one of our "copy SOURCE TARGET" lines (exactly one blank between the
// parts).
constexpr CopyNames NamesOfCopy(std::string_view line) {
  const std::string_view names = line.substr(line.find(' ') + 1);
  const std::size_t blank = names.find(' ');
  return {names.substr(0, blank), names.substr(blank + 1)};
}

// Line i of both tables is about the same art file.
static_assert([] {
  for (std::size_t i = 0; i < BackupArtCommands.size(); ++i) {
    if (NamesOfCopy(PatchArtCommands[i]).target != NamesOfCopy(BackupArtCommands[i]).source) {
      return false;
    }
  }
  return true;
}());

}  // namespace keldomar

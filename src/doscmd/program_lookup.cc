/*
 * Turns a command word into the path of an existing file in one given folder. Both finders first
 * turn away words that cannot be a plain entry name, then let dosfs::FindName match the name in
 * the folder, and last check what kind of file was found. They keep no state, and an empty result
 * means no match.
 */
#include "doscmd/program_lookup.h"

#include <array>

#include "dosfs/find_name.h"
#include "dosfs/name_folding.h"
#include "host/search_path_posix.h"

namespace doscmd {
namespace {

// Tried from left to right. The empty suffix comes first, so a word typed with its extension is
// matched as it stands before anything is added.
constexpr std::array<std::string_view, 4> kProgramSuffixes = {"", ".exe", ".com", ".sh"};
constexpr std::string_view kBatchSuffix = ".bat";

// A word with a slash or a bare dot names no entry of the folder itself.
bool UsableWord(std::string_view word) {
  return !word.empty() && word != "." && word != ".." && word.find('/') == std::string_view::npos;
}

bool IsRegularFile(const std::filesystem::path& path) {
  // With an error code the check gives false for a file that cannot be examined, where the other
  // overload would throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool EndsWithBatchSuffix(std::string_view word) {
  // The word must be longer than the suffix, so a bare `.bat` does not count as having one and is
  // looked up as `.bat.bat`.
  return word.size() > kBatchSuffix.size() &&
         dosfs::SameName(word.substr(word.size() - kBatchSuffix.size()), kBatchSuffix);
}

}  // namespace

std::optional<std::filesystem::path> FindProgramIn(const std::filesystem::path& folder,
                                                   std::string_view word) {
  if (!UsableWord(word)) return std::nullopt;
  for (std::string_view suffix : kProgramSuffixes) {
    if (auto name = dosfs::FindName(folder, std::string(word) + std::string(suffix))) {
      const std::filesystem::path path = folder / *name;
      // A match that is no program does not end the search: a folder called `setup` still lets
      // `setup.exe` be found.
      if (host::IsProgram(path)) return path;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindBatchFileIn(const std::filesystem::path& folder,
                                                     std::string_view word) {
  if (!UsableWord(word)) return std::nullopt;
  std::string name(word);
  if (!EndsWithBatchSuffix(word)) name += kBatchSuffix;
  if (auto found = dosfs::FindName(folder, name)) {
    const std::filesystem::path path = folder / *found;
    if (IsRegularFile(path)) return path;
  }
  return std::nullopt;
}

}  // namespace doscmd

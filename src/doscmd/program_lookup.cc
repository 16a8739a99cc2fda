#include "doscmd/program_lookup.h"

#include <unistd.h>

#include <array>

#include "dosfs/find_name.h"
#include "dosfs/name_folding.h"

namespace doscmd {
namespace {

constexpr std::array<std::string_view, 4> kProgramSuffixes = {"", ".exe", ".com", ".sh"};
constexpr std::string_view kBatchSuffix = ".bat";

// A word with a slash or a bare dot names no entry of the folder itself.
bool UsableWord(std::string_view word) {
  return !word.empty() && word != "." && word != ".." && word.find('/') == std::string_view::npos;
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool IsProgram(const std::filesystem::path& path) {
  return IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

bool EndsWithBatchSuffix(std::string_view word) {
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
      if (IsProgram(path)) return path;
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

std::vector<std::filesystem::path> SplitSearchPath(std::string_view path) {
  std::vector<std::filesystem::path> folders;
  for (;;) {
    const std::size_t colon = path.find(':');
    const std::string_view entry = path.substr(0, colon);
    if (!entry.empty()) folders.emplace_back(std::string(entry));
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace doscmd

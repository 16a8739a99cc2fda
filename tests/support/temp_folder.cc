#include "support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

// Tests of several helpers run side by side on one machine: a random name, made with a
// call that fails when the name is taken, never meets another test's folder.
constexpr int kNameAttempts = 100;
constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameLength = 8;

fs::path MakeUniqueFolder(std::string_view prefix) {
  const fs::path base = fs::temp_directory_path();
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, kNameLetters.size() - 1);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name(prefix);
    name += '-';
    for (int i = 0; i < kNameLength; ++i) name += kNameLetters[pick(random)];
    if (fs::create_directory(base / name)) return base / name;
  }
  throw fs::filesystem_error("no free temporary folder name", base,
                             std::make_error_code(std::errc::file_exists));
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix) : path_(MakeUniqueFolder(prefix)) {}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (previous_current_) fs::current_path(*previous_current_, ignored);
  // A test may have taken away the write permission that removing the entries needs (on
  // Windows a read-only file cannot be removed). Links are left alone: what they point to
  // is not the test's.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_symlink(ignored)) continue;
    std::error_code not_changed;
    fs::permissions(it->path(), fs::perms::owner_all,
                    fs::perm_options::add | fs::perm_options::nofollow, not_changed);
  }
  ignored.clear();
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempFolder::MakeCurrent() {
  if (!previous_current_) previous_current_ = fs::current_path();
  fs::current_path(path_);
}

void WriteFile(const fs::path& path, const std::string& content, std::optional<unsigned> mode) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
  if (mode) fs::permissions(path, static_cast<fs::perms>(*mode));
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> FolderContent(const fs::path& folder) {
  std::map<std::string, std::string> content;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = fs::relative(it->path(), folder).string();
    if (it->is_directory()) {
      content[name + "/"] = "";
    } else {
      content[name] = ReadFile(it->path()).value_or("<unreadable>");
    }
  }
  return content;
}

}  // namespace keldomar::tests

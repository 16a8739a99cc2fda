#pragma once
// A test's own folder on the real file system, and the few file operations the tests do in
// it. Both programs' tests use these, natively and under Wine.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldomar::tests {

// A new, empty folder under the system's temporary folder, removed with all it holds when
// the object goes (also what a test made read-only).
class TempFolder {
 public:
  // Throws std::filesystem::filesystem_error when no folder can be made.
  explicit TempFolder(std::string_view prefix = "keldomar-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Makes this folder the current one; the one before is current again when this goes.
  void MakeCurrent();

 private:
  std::filesystem::path path_;
  std::optional<std::filesystem::path> previous_current_;
};

// Writes `content` to `path`, creating its folders; `mode` sets the permission bits.
// Throws std::runtime_error when it cannot.
void WriteFile(const std::filesystem::path& path, const std::string& content,
               std::optional<unsigned> mode = std::nullopt);

// The content of `path`, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// The names in the current folder, sorted.
std::vector<std::string> FolderNames();

// Every entry under `folder` (relative name to content), folders shown as "name/" with an
// empty content, dot files included; what cannot be read shows as "<unreadable>".
std::map<std::string, std::string> FolderContent(const std::filesystem::path& folder);

}  // namespace keldomar::tests

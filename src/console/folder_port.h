#pragma once
// The files seam: what the console asks about files of the current folder goes through
// this, so that tests can name the files instead of writing them.

#include <optional>
#include <string_view>

namespace keldomar {

class FolderPort {
 public:
  virtual ~FolderPort() = default;

  // Whether the files `a` and `b` of the current folder (DOS names: found in any case) hold
  // the same bytes. Nothing when either is not there; false when either cannot be read.
  virtual std::optional<bool> SameContent(std::string_view a, std::string_view b) = 0;
};

// The current folder on the real file system.
FolderPort& CurrentFolder();

}  // namespace keldomar

#include "console/folder_port.h"

#include "dosfs/same_content.h"

namespace keldomar {
namespace {

class RealFolder : public FolderPort {
 public:
  std::optional<bool> SameContent(std::string_view a, std::string_view b) override {
    return dosfs::SameContent(".", a, b);
  }
};

}  // namespace

FolderPort& CurrentFolder() {
  // Holds no state: one for the whole program is as good as one per console.
  static RealFolder folder;
  return folder;
}

}  // namespace keldomar

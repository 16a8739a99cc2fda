/*
 * Turns a DOS-style argument into a host path, working on a copy.
 */
#include "doscmd/dos_path.h"

#include <string>

namespace doscmd {

std::filesystem::path HostPath(std::string_view arg) {
  std::string path(arg);
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  return std::filesystem::path(path);
}

}  // namespace doscmd

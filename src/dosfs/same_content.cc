/*
 * Finds both names with FindName, then reads the two files in step, 64 KiB at a time, until a
 * difference or the end, once their sizes agree.
 */
#include "dosfs/same_content.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#include "dosfs/find_name.h"

namespace dosfs {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  const auto size_a = std::filesystem::file_size(a, error);
  if (error) return false;
  const auto size_b = std::filesystem::file_size(b, error);
  // Different sizes settle it without reading a byte.
  if (error || size_a != size_b) return false;

  std::ifstream in_a(a, std::ios::binary);
  std::ifstream in_b(b, std::ios::binary);
  if (!in_a || !in_b) return false;
  std::string buf_a(kChunk, '\0');
  std::string buf_b(kChunk, '\0');
  for (;;) {
    in_a.read(buf_a.data(), kChunk);
    in_b.read(buf_b.data(), kChunk);
    // A short read at the end sets the fail bit, not the bad bit, so only a real read error ends
    // here.
    if (in_a.bad() || in_b.bad()) return false;
    const std::streamsize got = in_a.gcount();
    if (got != in_b.gcount()) return false;
    if (!std::equal(buf_a.begin(), buf_a.begin() + got, buf_b.begin())) return false;
    // Two equal files of 100000 bytes give 65536, then 34464 with the end reached in both: true.
    if (got == 0 || in_a.eof() || in_b.eof()) return in_a.eof() == in_b.eof();
  }
}

}  // namespace

std::optional<bool> SameContent(const std::filesystem::path& folder, std::string_view a,
                                std::string_view b) {
  const auto found_a = FindName(folder, a);
  const auto found_b = FindName(folder, b);
  if (!found_a || !found_b) return std::nullopt;
  return SameBytes(folder / *found_a, folder / *found_b);
}

}  // namespace dosfs

#pragma once
// The look of a DOS directory listing, as pure functions from entries to lines.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace doscmd {

struct DirEntry {
  std::string name;
  bool folder = false;
  std::uintmax_t size = 0;
  std::tm modified{};  // local time
};

// Screen width that listings are laid out for: the DOS screen.
inline constexpr std::size_t kListingWidth = 80;

// `n` with commas between groups of three digits ("1,234,567").
std::string GroupDigits(std::uintmax_t n);

// The header naming `folder`, with its blank lines.
std::vector<std::string> ListingHeader(const std::string& folder);

// One line per entry: name and extension in their DOS columns (a longer name in full),
// size or <DIR>, date and time.
std::vector<std::string> LongListing(const std::vector<DirEntry>& entries);

// Names across `width` columns, folders in brackets.
std::vector<std::string> WideListing(const std::vector<DirEntry>& entries, std::size_t width);

// The closing count of files and their bytes, then of folders and the free space.
std::vector<std::string> ListingTotals(const std::vector<DirEntry>& entries,
                                       std::uintmax_t free_bytes);

}  // namespace doscmd

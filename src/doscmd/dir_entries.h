#pragma once
// The entries of one folder that a DIR pattern names, with what a listing shows of each.

#include <filesystem>
#include <string_view>
#include <vector>

#include "doscmd/dir_listing.h"

namespace doscmd {

// The entries of `folder` that match `pattern`, in DOS name order, without dot files (our
// own temporaries among them). Each entry's time is looked up only `with_time`, as a wide
// listing shows none. An entry that cannot be looked at is listed as an empty file with no
// time; a folder that cannot be read has no entries.
std::vector<DirEntry> MatchingEntries(const std::filesystem::path& folder, std::string_view pattern,
                                      bool with_time);

}  // namespace doscmd

#pragma once
// Pieces of reading terminal byte streams shared by the key decoder and the console
// painter: CSI parameters and UTF-8 sequence lengths.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace keldomar {

// The numbers of a CSI parameter string ("1;5" gives 1 and 5); a missing one is 0.
std::vector<int> CsiNumbers(std::string_view params);

// Bytes a UTF-8 sequence starting with `lead` has, or 0 when it cannot start one.
std::size_t Utf8Length(std::uint8_t lead);

}  // namespace keldomar

#pragma once
// Pieces of reading terminal byte streams shared by the key decoder and the console
// painter: CSI parameters.

#include <string_view>
#include <vector>

namespace keldomar {

// The numbers of a CSI parameter string ("1;5" gives 1 and 5); a missing one is 0.
std::vector<int> CsiNumbers(std::string_view params);

}  // namespace keldomar

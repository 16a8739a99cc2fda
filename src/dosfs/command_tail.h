#pragma once
// The DOS command tail: what a DOS program gets after its name, in code page 437 bytes.
// Both programs keep to it: the launcher's longest line must reach a DOS game whole.

#include <cstddef>

namespace dosfs {

// The longest command tail DOS hands to a program (127 bytes less the closing CR).
inline constexpr std::size_t kMaxDosTail = 126;

}  // namespace dosfs

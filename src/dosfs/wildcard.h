#pragma once
// DOS wildcards: a pattern has a name part and an extension part, split at the last dot,
// and each part is matched on its own, so `*.MAP` finds `e1l1.map` but not `x.mapx`.

#include <string_view>

namespace dosfs {

// True when `text` holds a `*` or `?`: a pattern, not one name.
bool HasWildcard(std::string_view text);

// True when `name` matches `pattern` without regard to case. `*` stands for any run of
// characters within its part, `?` for one character (or none at the end of its part). A
// pattern without a dot matches only names without an extension.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace dosfs

#pragma once
// Whether a typed map name can go into a game command line as one plain argument of the map
// switch, so that it can never add a command, a redirection, a switch or an argument, nor
// make the line too long to run. Pure: no console, no files.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace keldomar {

// The one-line reason to refuse `name` (code page 437 bytes) for a line that takes at most
// `longest` characters of map name, or nothing when the name is accepted. The empty name
// is accepted.
std::optional<std::string> MapNameRefusal(std::string_view name, std::size_t longest);

}  // namespace keldomar

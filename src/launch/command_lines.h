#pragma once
// The launch command lines, defined once: the patch's art copies, the game with and without
// the patch and a map, the pause and the map listing. Lines are code page 437 byte strings.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "dosfs/command_tail.h"

namespace keldomar {

// The patch's three art files over the game's, always whole and in this order.
inline constexpr std::array<std::string_view, 3> PatchArtCommands = {
    "copy tiles000.new tiles000.art",
    "copy tiles006.new tiles006.art",
    "copy tiles009.new tiles009.art",
};

// The game with the patch's CON file, without a map.
inline constexpr std::string_view PatchedGameCommand = "duke3d /xgungame.con";
// The game without the patch and without a map.
inline constexpr std::string_view PlainGameCommand = "duke3d";
// The interpreter's wait for a key, with its own message.
inline constexpr std::string_view PauseCommand = "pause";
// The map files of the current folder, wide, a screen at a time.
inline constexpr std::string_view MapListCommand = "DIR *.MAP /W /P";

// The pieces around a map name in the map lines.
inline constexpr std::string_view kMapSwitch = "duke3d -map ";
inline constexpr std::string_view kConSwitch = " /xgungame.con";

// The longest map name that keeps each map line within kLongestCommandLine.
inline constexpr std::size_t kPatchedMapNameLimit =
    kLongestCommandLine - kMapSwitch.size() - kConSwitch.size();
inline constexpr std::size_t kPlainMapNameLimit = kLongestCommandLine - kMapSwitch.size();

// The longest line the launcher runs reaches a DOS game whole: what follows the game's name
// fits the DOS command tail, so doscmd never refuses a name accepted here.
static_assert(kLongestCommandLine - PlainGameCommand.size() <= dosfs::kMaxDosTail);

// "duke3d -map ", the name as given, then " /xgungame.con".
std::string PatchedMapCommand(std::string_view map_name);
// "duke3d -map ", then the name as given.
std::string PlainMapCommand(std::string_view map_name);

}  // namespace keldomar

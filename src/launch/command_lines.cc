/*
 * Joins the fixed pieces around a map name: `E1L1.MAP` gives `duke3d -map E1L1.MAP /xgungame.con`
 * with the patch.
 */
#include "launch/command_lines.h"

namespace keldomar {

std::string PatchedMapCommand(std::string_view map_name) {
  std::string line(kMapSwitch);
  line += map_name;
  line += kConSwitch;
  return line;
}

std::string PlainMapCommand(std::string_view map_name) {
  std::string line(kMapSwitch);
  line += map_name;
  return line;
}

}  // namespace keldomar

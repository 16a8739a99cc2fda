/*
 * Sorts the typed line in a fixed order: go-back word, listing request, refused name, accepted
 * name. The first and last end the dialogue with a MapChoice, while the middle two show something
 * and start another pass.
 */
#include "launch/map_prompt.h"

#include <array>
#include <string_view>

#include "launch/command_lines.h"
#include "launch/map_name_check.h"

namespace keldomar {
namespace {

constexpr std::string_view kMapHint = "Type 'EXIT' to go back, '?' to view maps";
constexpr std::string_view kMapPrompt = "What map do you want to use ";
constexpr std::array<std::string_view, 3> kGoBackWords = {"EXIT", "exit", "Exit"};
constexpr std::string_view kListingRequest = "?";

bool IsGoBackWord(std::string_view answer) {
  for (std::string_view word : kGoBackWords) {
    if (answer == word) return true;
  }
  return false;
}

}  // namespace

MapChoice AskForMap(Console& console, bool text_mode_each_pass, std::size_t longest_name) {
  for (;;) {
    if (text_mode_each_pass) console.SetDisplayMode(kTextMode);
    console.PrintLine(kMapHint);
    std::string answer = console.PromptLine(kMapPrompt);
    // A spelling outside the list, such as "eXit", goes on as a map name.
    if (IsGoBackWord(answer)) return MapChoice::GoBack();
    // This comes before the name check because that check does not refuse "?", which would
    // otherwise be returned as a map.
    if (answer == kListingRequest) {
      console.RunCommand(MapListCommand);
      continue;
    }
    // A name that could change what the game's line does is refused before anything runs.
    if (auto refusal = MapNameRefusal(answer, longest_name)) {
      console.PrintLine(*refusal);
      continue;
    }
    return MapChoice::Map(std::move(answer));
  }
}

}  // namespace keldomar

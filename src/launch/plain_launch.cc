/*
 * Asks whether a map is wanted and then runs the game line without or with one, copying no art
 * files beforehand.
 */
#include "launch/plain_launch.h"

#include <string_view>

#include "launch/command_lines.h"
#include "launch/map_prompt.h"
#include "launch/use_map_question.h"

namespace keldomar {
namespace {

constexpr int kTextColour = 7;
constexpr std::string_view kPlainHeading = "Launching regular Duke3D";

}  // namespace

void LaunchPlain(Console& console) {
  console.ClearScreen();
  console.SetForeground(kTextColour);
  console.SetDisplayMode(kTextMode);
  console.PrintLine(kPlainHeading);
  switch (AskUseMap(console)) {
    case UseMapAnswer::kNo:
      // Without a map the game's own ending is the end: no pause follows.
      console.RunCommand(PlainGameCommand);
      return;
    case UseMapAnswer::kOther:
      // Neither yes nor no: back to the caller with nothing run.
      return;
    case UseMapAnswer::kYes:
      break;
  }
  console.SetForeground(kTextColour);
  // Mode 0 was set above, so the dialogue need not set it on its passes.
  const MapChoice choice = AskForMap(console, false, kPlainMapNameLimit);
  if (choice.go_back()) return;
  console.RunCommand(PlainMapCommand(choice.name()));
  console.RunCommand(PauseCommand);
}

}  // namespace keldomar

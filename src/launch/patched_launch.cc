/*
 * Overwrites the art files through InstallPatchArt and then runs the game line, either at once or
 * after AskForMap has supplied a map name.
 */
#include "launch/patched_launch.h"

#include <string_view>

#include "launch/command_lines.h"
#include "launch/map_prompt.h"

namespace keldomar {
namespace {

constexpr int kTextColour = 7;
constexpr std::string_view kLaunchHeading = "launching KELDOMAR without a user MAP";

void InstallPatchArt(Console& console) {
  for (std::string_view line : PatchArtCommands) console.RunCommand(line);
}

}  // namespace

void LaunchPatched(Console& console) {
  console.ClearScreen();
  console.SetForeground(kTextColour);
  console.PrintLine(kLaunchHeading);
  InstallPatchArt(console);
  // Here the pause comes before the game, so the copies' messages can be read.
  console.RunCommand(PauseCommand);
  console.RunCommand(PatchedGameCommand);
}

void SelectMapAndLaunch(Console& console) {
  console.ClearScreen();
  console.SetForeground(kTextColour);
  const MapChoice choice = AskForMap(console, true, kPatchedMapNameLimit);
  // Going back leaves before the copies, so the art files stay as they were.
  if (choice.go_back()) return;
  // AskForMap has already passed the name through MapNameRefusal, so it goes into the line without
  // another check; it may be empty.
  const std::string game_line = PatchedMapCommand(choice.name());
  InstallPatchArt(console);
  console.RunCommand(game_line);
  console.RunCommand(PauseCommand);
}

}  // namespace keldomar

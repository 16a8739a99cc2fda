/*
 * Settles the whole game line before it touches the disk, then writes RUNIT.BAT in one go and
 * reports it. A yes leads through the map dialogue, a no takes the line without a map. Any other
 * answer, or going back, leaves early and writes nothing.
 */
#include "prepare/batch_file.h"

#include <string>
#include <string_view>

#include "launch/command_lines.h"
#include "launch/map_prompt.h"
#include "launch/use_map_question.h"

namespace keldomar {
namespace {

constexpr int kTextColour = 7;
constexpr std::string_view kBatchHeading = "Creating Batch file to launch Duke3D";
constexpr std::string_view kBatchMade = "Batch file made. To run, just type 'runit'";

constexpr std::string_view kLaunchBatchFile = "RUNIT.BAT";
constexpr std::string_view kEchoOffLine = "@echo off";
// Line 5 holds one space, not nothing.
constexpr std::string_view kSpacerLine = " ";

}  // namespace

void MakeBatchFile(Console& console) {
  console.ClearScreen();
  console.SetForeground(kTextColour);
  console.SetDisplayMode(kTextMode);
  console.PrintLine(kBatchHeading);
  std::string game_line;
  switch (AskUseMap(console)) {
    case UseMapAnswer::kNo:
      game_line = PatchedGameCommand;
      break;
    case UseMapAnswer::kYes: {
      // The file's last line is the patched map line, so its length limit holds here too.
      const MapChoice choice = AskForMap(console, false, kPatchedMapNameLimit);
      if (choice.go_back()) return;
      game_line = PatchedMapCommand(choice.name());
      break;
    }
    case UseMapAnswer::kOther:
      return;
  }

  // The file is opened after the last early return, so a cancelled dialogue leaves an earlier
  // RUNIT.BAT as it was.
  console.OpenOutputFile(kLaunchBatchFile);
  console.WriteFileLine(kEchoOffLine);
  for (std::string_view line : PatchArtCommands) console.WriteFileLine(line);
  console.WriteFileLine(kSpacerLine);
  console.WriteFileLine(game_line);
  console.CloseFile();

  console.ClearScreen();
  console.PrintLine(kBatchMade);
  console.RunCommand(PauseCommand);
}

}  // namespace keldomar

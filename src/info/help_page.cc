/*
 * Prints a fixed table of text lines from top to bottom, changing the colour where a line asks for
 * it, then runs the pause command so that the page stays up until a key is pressed.
 */
#include "info/help_page.h"

#include <array>
#include <optional>
#include <string_view>

#include "launch/command_lines.h"

namespace keldomar {
namespace {

constexpr int kItemColour = 4;
constexpr int kDescriptionColour = 7;

struct HelpLine {
  std::optional<int> colour;  // set just before the line; none keeps the colour in force
  // Leading spaces are part of the text: they centre the title and set the descriptions in below
  // their items.
  std::string_view text;
};

// Line 17's description runs on into line 18, which therefore sets no colour of its own.
constexpr std::array<HelpLine, 22> HelpLines = {{
    {std::nullopt, "                         Keldomar Patch version 2"},
    {std::nullopt, "                      For Atomic Edition v1.4 / v1.5"},
    {std::nullopt, "                          Made by KELDOMAR crew"},
    {std::nullopt, " "},
    {std::nullopt, " To help you launch Duke3D with this patch. Here is a summary of the"},
    {std::nullopt, " Main Menu Otions:"},
    {std::nullopt, " "},
    {kItemColour, " Launch KELDOMAR without map"},
    {kDescriptionColour, "       Runs this patch directly without loading a user map"},
    {kItemColour, " Select MAP file to use"},
    {kDescriptionColour, "       Lets you pick a MAP to run this patch with"},
    {kItemColour, " Launch without using KELDOMAR"},
    {kDescriptionColour, "       Launch Duke3D without using the patch"},
    {kItemColour, " Create batch file to launch from later"},
    {kDescriptionColour, "       Outputs command line options to RUNIT.BAT to run later"},
    {kItemColour, " Back up ART files"},
    {kDescriptionColour, "       Since this patch uses new art, you may want to create backups"},
    {std::nullopt, "       of the files that may be overwritten."},
    {kItemColour, " See help"},
    {kDescriptionColour, "       View this screen"},
    {kItemColour, " Exit"},
    {kDescriptionColour, "       Exit the program"},
}};

}  // namespace

void ShowHelp(Console& console) {
  console.ClearScreen();
  // The first seven lines set no colour, so they appear in whichever one is in force after the
  // screen is cleared.
  for (const HelpLine& line : HelpLines) {
    // Tests whether a colour is present, not its value, so an entry of colour 0 would be set as
    // well.
    if (line.colour) console.SetForeground(*line.colour);
    console.PrintLine(line.text);
  }
  // Must come after the loop, as the key is awaited with the whole page on show.
  console.RunCommand(PauseCommand);
}

}  // namespace keldomar

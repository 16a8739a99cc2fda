#pragma once
// What the player must see, written apart from the program's own tables so that a test
// compares the program against the documents rather than against itself.

#include <string>
#include <string_view>

namespace keldomar::tests {

// The colour of a line that sets none: whatever was in force when the page began.
inline constexpr int kColourCarriedOn = -1;

struct ExpectedPageLine {
  int colour;
  std::string_view text;
};

// The help page, line by line.
inline constexpr ExpectedPageLine kExpectedHelpPage[] = {
    {kColourCarriedOn, "                         Keldomar Patch version 2"},
    {kColourCarriedOn, "                      For Atomic Edition v1.4 / v1.5"},
    {kColourCarriedOn, "                          Made by KELDOMAR crew"},
    {kColourCarriedOn, " "},
    {kColourCarriedOn, " To help you launch Duke3D with this patch. Here is a summary of the"},
    {kColourCarriedOn, " Main Menu Otions:"},
    {kColourCarriedOn, " "},
    {4, " Launch KELDOMAR without map"},
    {7, "       Runs this patch directly without loading a user map"},
    {4, " Select MAP file to use"},
    {7, "       Lets you pick a MAP to run this patch with"},
    {4, " Launch without using KELDOMAR"},
    {7, "       Launch Duke3D without using the patch"},
    {4, " Create batch file to launch from later"},
    {7, "       Outputs command line options to RUNIT.BAT to run later"},
    {4, " Back up ART files"},
    {7, "       Since this patch uses new art, you may want to create backups"},
    {7, "       of the files that may be overwritten."},
    {4, " See help"},
    {7, "       View this screen"},
    {4, " Exit"},
    {7, "       Exit the program"},
};

// The patch's three copies, in the order every patched launch runs them, and the listing.
inline const std::string kCopy000 = "copy tiles000.new tiles000.art";
inline const std::string kCopy006 = "copy tiles006.new tiles006.art";
inline const std::string kCopy009 = "copy tiles009.new tiles009.art";
inline const std::string kListing = "DIR *.MAP /W /P";

// The five lines every RUNIT.BAT starts with, before the game's line.
inline constexpr std::string_view kExpectedBatchHead =
    "@echo off\r\n"
    "copy tiles000.new tiles000.art\r\n"
    "copy tiles006.new tiles006.art\r\n"
    "copy tiles009.new tiles009.art\r\n"
    " \r\n";

}  // namespace keldomar::tests

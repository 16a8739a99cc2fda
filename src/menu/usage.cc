/*
 * Turns the arguments into one StartRequest and builds the texts that answer the help and version
 * requests. Nothing is printed here; main does that with the returned strings. The help text is
 * put together on each call, with its middle part taken from EnvironmentHelp.
 */
#include "menu/usage.h"

#include <string_view>

#include "console/platform.h"
#include "version.h"

namespace keldomar {
namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kVersionOption = "--version";

constexpr std::string_view kHelpHead =
    "Usage: keldomar [--help | --version]\n"
    "\n"
    "A keyboard launcher for Duke3D with the KELDOMAR patch on an 80 x 25 DOS\n"
    "screen: the patched game with or without a user map, the plain game, a\n"
    "RUNIT.BAT that repeats a patched launch, a backup of the art files, help.\n"
    "Start it from the game's folder: every file it names is in that folder.\n"
    "It needs a terminal of at least 80 x 24. Other arguments are ignored.\n"
    "\n";

// These numbers repeat the exit status constants by hand, so a change there needs one here too.
constexpr std::string_view kHelpTail =
    "\n"
    "Exit status:\n"
    "  0  the player ended it: exit answered Y, Ctrl-Break (Ctrl-C), end of\n"
    "     input, SIGTERM or SIGHUP\n"
    "  1  a fatal error was reported (such as \"Illegal function call\")\n"
    "  2  it refused to start: the terminal is too small or cannot show it\n"
    "\n"
    "See keldomar(1) and doscmd(1).\n";

}  // namespace

StartRequest ReadArguments(const std::vector<std::string>& args) {
  // The first known option decides: "x --version --help" gives kVersion, since "x" is skipped.
  for (const std::string& arg : args) {
    if (arg == kHelpOption || arg == kShortHelpOption) return StartRequest::kHelp;
    if (arg == kVersionOption) return StartRequest::kVersion;
  }
  return StartRequest::kMenu;
}

std::string HelpText() {
  // The head ends and the tail begins with a blank line, which sets the middle part off.
  return std::string(kHelpHead) + std::string(EnvironmentHelp()) + std::string(kHelpTail);
}

std::string VersionLine() {
  return "keldomar " + std::string(kVersion) + "\n";
}

}  // namespace keldomar

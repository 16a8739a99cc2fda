#pragma once
// What keldomar's own command line can ask for. The launcher takes no settings: these two
// options answer a shell's conventions, and any other argument is ignored.

#include <string>
#include <vector>

namespace keldomar {

enum class StartRequest { kMenu, kHelp, kVersion };

// kHelp for "--help" or "-h", kVersion for "--version" (the first of them counts),
// otherwise kMenu.
StartRequest ReadArguments(const std::vector<std::string>& args);

// The text of --help, ending in a line end.
std::string HelpText();

// The one line of --version, e.g. "keldomar 1.0.0", with its line end.
std::string VersionLine();

}  // namespace keldomar
